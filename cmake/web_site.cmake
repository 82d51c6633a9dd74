# What makes the page's site one to hand to a class: its icons, its web app
# manifest and its offline worker, so that it installs and opens with no
# network; and calculo.html, the whole site in one file, for a disk or a
# learning platform. Used by platform/browser/CMakeLists.txt.
include(ExternalProject)
find_program(CALCULO_NODE node REQUIRED)

# calculo_site_for_class(TARGET SITE PAGE_FILES): the files beside the page
# in SITE once TARGET (the program) and PAGE_FILES (copied) are there.
function(calculo_site_for_class target site page_files)
  set(browser "${CMAKE_SOURCE_DIR}/platform/browser")
  # The page's own scripts beside its main one, each a feature of the page.
  set(page_scripts points_panel spoken_drawing curve_sound high_contrast comma_hint exact_marks share exercise_link)
  list(TRANSFORM page_scripts PREPEND "${browser}/")
  list(TRANSFORM page_scripts APPEND ".js")
  set(site_extras "${browser}/manifest.webmanifest" "${browser}/offline.js" ${page_scripts})
  add_custom_target(${target}_site_extras ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
    COMMAND ${CMAKE_COMMAND} -E copy ${site_extras} "${site}"
    DEPENDS ${site_extras}
    COMMENT "Putting the manifest and the page's scripts beside the page")

  # The QR code encoder the page carries: npm's lean-qr, pinned by
  # package-lock.json (`npm ci` installs it), made a classic script.
  set(qr_tool "${CMAKE_SOURCE_DIR}/tools/qr_code_script.mjs")
  add_custom_command(
    OUTPUT "${site}/qr_code.js"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
    COMMAND ${CALCULO_NODE} ${qr_tool} "${site}/qr_code.js"
    DEPENDS ${qr_tool} "${CMAKE_SOURCE_DIR}/package-lock.json"
    COMMENT "Making the QR code encoder a script of the page")
  add_custom_target(${target}_qr_code ALL DEPENDS "${site}/qr_code.js")

  # The icons are drawn by the program, so by a build of it for this
  # machine: only its icon tool is built there.
  set(host "${CMAKE_BINARY_DIR}/host_icon")
  ExternalProject_Add(make_icon_host
    SOURCE_DIR "${CMAKE_SOURCE_DIR}"
    BINARY_DIR "${host}"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCALCULO_BENCHMARKS=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build "${host}" --target make_icon
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS "${host}/make_icon")
  add_custom_command(
    OUTPUT "${site}/icon-192.png" "${site}/icon-512.png"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
    COMMAND "${host}/make_icon" --page "${site}/icon-192.png" "${site}/icon-512.png"
    DEPENDS make_icon_host "${host}/make_icon"
    COMMENT "Drawing the page's icons")
  add_custom_target(${target}_icons ALL DEPENDS "${site}/icon-192.png" "${site}/icon-512.png")

  # The worker lists every file of the site and names its cache by them.
  set(stamp_tool "${CMAKE_SOURCE_DIR}/tools/stamp_service_worker.mjs")
  add_custom_command(
    OUTPUT "${site}/service_worker.js"
    COMMAND ${CALCULO_NODE} ${stamp_tool} "${browser}/service_worker.js" "${site}"
    DEPENDS ${target} ${target}_page ${target}_site_extras ${target}_icons ${target}_qr_code ${page_files} ${site_extras}
            ${target}_single_file "${browser}/service_worker.js" ${stamp_tool} "${site}/icon-192.png" "${site}/icon-512.png"
            "${site}/qr_code.js" "${site}/calculo.html"
    COMMENT "Writing the offline worker")
  add_custom_target(${target}_service_worker ALL DEPENDS "${site}/service_worker.js")

  set(single_file_tool "${CMAKE_SOURCE_DIR}/tools/single_file_page.mjs")
  add_custom_command(
    OUTPUT "${site}/calculo.html"
    COMMAND ${CALCULO_NODE} ${single_file_tool} "${site}" "${site}/calculo.html"
    DEPENDS ${target} ${target}_page ${target}_site_extras ${target}_qr_code ${page_files} ${site_extras} ${single_file_tool}
            "${site}/qr_code.js"
    COMMENT "Putting the whole site in calculo.html")
  add_custom_target(${target}_single_file ALL DEPENDS "${site}/calculo.html")
endfunction()
