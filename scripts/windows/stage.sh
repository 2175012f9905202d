#!/usr/bin/env bash
# Lays out the Windows game folder: zorvatel.exe, every DLL it needs (found by following the
# DLL imports from the program through the libraries' own), the scenes and the assets.
#   stage.sh SOURCE-TREE ZORVATEL.EXE LIBRARY-BIN-FOLDER OUTPUT-FOLDER
set -euo pipefail
src=$1 exe=$2 libs=$3 out=$4
rm -rf "$out" && mkdir -p "$out"
cp "$exe" "$out/"
x86_64-w64-mingw32-strip "$out/zorvatel.exe"

# Where a DLL may come from: the libraries we built, then mingw-w64's own runtime. A DLL found
# in neither is a system one (kernel32, user32, ...) and stays out.
search=("$libs" /usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
pending=("$out/zorvatel.exe")
while ((${#pending[@]})); do
    file=${pending[0]}; pending=("${pending[@]:1}")
    for dll in $(imports "$file"); do
        [[ -e "$out/$dll" ]] && continue
        for folder in "${search[@]}"; do
            if [[ -f "$folder/$dll" ]]; then
                cp "$folder/$dll" "$out/$dll"
                x86_64-w64-mingw32-strip --strip-unneeded "$out/$dll"
                pending+=("$out/$dll")
                break
            fi
        done
    done
done

mkdir -p "$out/scenes" "$out/assets"
cp "$src"/scenes/*.json "$out/scenes/"
cp -r "$src/scenes/shared" "$out/scenes/shared"
cp -r "$src/assets/sprites" "$src/assets/sounds" "$src/assets/font.ttf" "$src/assets/font-LICENSE.txt" \
    "$src/assets/icon.png" "$out/assets/"
