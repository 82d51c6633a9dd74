#!/bin/sh
# The documents keep up with the tree: every folder of the program and the
# platform, and every target that gets an include tree of its own, is in the
# developer guide's layout; every file the guide names, and every file and
# heading that the README and the guides link to, exists.
#   documents_test.sh SOURCE_DIR
set -u
source_dir=$1
guide="$source_dir/docs/development.md"
failed=0

cd "$source_dir" || exit 1
for folder in calculus app app/commands console graphs platform/*/; do
  folder=${folder%/}
  [ -d "$folder" ] || continue
  if ! grep -qF "\`$folder/\`" "$guide"; then
    echo "FAIL: docs/development.md does not place the folder $folder/"
    failed=1
  fi
done

targets=$(grep -rhE --include=CMakeLists.txt --include='*.cmake' '^[^#]*calculo_sees\(' CMakeLists.txt cmake platform |
            grep -oE 'calculo_sees\([A-Za-z0-9_]+' | sed 's/calculo_sees(//' | sort -u)
for target in $targets; do
  if ! grep -qF "\`$target\`" "$guide"; then
    echo "FAIL: docs/development.md does not give the layer of the target $target"
    failed=1
  fi
done

# Every file the guide names is in the tree: a path as written (a pattern
# with * matching one file at least), a bare file name by its name
# anywhere. Paths outside the tree (build folders, installed files) and the
# placeholders of its recipes (NAME, TARGET...) are no files of it.
tree_files=$(find . -path './build*' -prune -o -path ./node_modules -prune -o -path ./.git -prune -o -type f -print |
               sed 's|^\./||')
names=$(grep -oE '`[^`]+`' "$guide" | tr -d '`' | grep -E '^[A-Za-z0-9_*-][A-Za-z0-9_.*-]*(/[A-Za-z0-9_.*-]*)*$' |
          grep -vE 'NAME|TARGET|VERSION|PID|SECONDS' | sort -u)
for name in $names; do
  case $name in
    */*)
      [ -e "${name%%/*}" ] || continue  # not of the tree: a build folder, an installed path
      # A pattern is left unquoted so that the shell expands it.
      # shellcheck disable=SC2086
      set -- $name
      [ -e "$1" ] && continue
      ;;
    *.cpp | *.h | *.c | *.sh | *.cmake | *.mjs | *.js | *.py | *.keys | *.gp | *.svg | *.webmanifest)
      echo "$tree_files" | grep -qE "(^|/)$(echo "$name" | sed 's/[.]/[.]/g')\$" && continue
      ;;
    *) continue ;;
  esac
  echo "FAIL: docs/development.md names $name, which is not in the tree"
  failed=1
done

# anchors DOCUMENT: the anchor of each heading, as the repository's web
# pages make them: lowercase, punctuation but - and _ dropped, blanks as -.
anchors() {
  sed -n 's/^#\{1,6\} //p' "$1" | tr 'A-Z' 'a-z' | sed -e 's/[]!"$%&'"'"'()*+,./:;<=>?@[\^`{|}~]//g' -e 's/ /-/g'
}

for document in README.md docs/*.md; do
  folder=$(dirname "$document")
  links=$(grep -oE '\]\([^):]+\)' "$document" | sed -e 's/^](//' -e 's/)$//' | sort -u)
  for link in $links; do
    file=${link%%#*}
    target=${file:+$folder/$file}
    target=${target:-$document}
    if [ ! -e "$target" ]; then
      echo "FAIL: $document links to $file, which does not exist"
      failed=1
    elif [ "$file" != "$link" ] && ! anchors "$target" | grep -qxF "${link#*#}"; then
      echo "FAIL: $document links to $link, a heading that $target does not have"
      failed=1
    fi
  done
done
[ "$failed" -eq 0 ] && echo "the developer guide places every folder and target and names only files that exist; every link of the documents leads somewhere"
exit $failed
