#!/bin/sh
# The documents keep up with the tree: every folder of the program and the
# platform, and every target that gets an include tree of its own, is in the
# developer guide's layout; every file and heading that the README and the
# guides link to exists.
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
[ "$failed" -eq 0 ] && echo "the developer guide places every folder and target; every link of the documents leads somewhere"
exit $failed
