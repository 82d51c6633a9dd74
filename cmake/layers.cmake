# Each layer sees only the headers of the folders it may use: the folders
# are linked into an include tree of its own in the build folder, and the
# layer gets that tree, not the source folder. An include of a folder that
# is not in the list (a display header in the program, the program in a
# display) is then "No such file or directory", and the build stops.
#
#   calculo_sees(TARGET FOLDER...)
#
# A FOLDER may also be one header, for a target that may use that header
# and nothing else of its folder.
function(calculo_sees target)
  set(tree "${CMAKE_BINARY_DIR}/sees/${target}")
  file(REMOVE_RECURSE "${tree}")
  foreach(folder ${ARGN})
    get_filename_component(parent "${tree}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${tree}/${folder}" SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE "${tree}")
endfunction()
