#!/usr/bin/env bash
# Writes the page's text and binary files precompressed beside themselves (x.br with Brotli,
# x.gz with gzip for browsers without it), for web servers that send such copies as they
# are. Pictures and sounds are compressed already and are left alone.
#   compress.sh PAGE-FOLDER
set -euo pipefail
page=$1
for file in "$page"/*.html "$page"/*.js "$page"/*.wasm "$page"/*.data "$page"/*.webmanifest \
            "$page"/*.json; do
    [[ -f $file ]] || continue
    brotli --force --keep --best --output="$file.br" "$file"
    gzip --force --keep --best --no-name --stdout "$file" > "$file.gz"
    # Not older than their file: a server trusts only copies made from its current version.
    touch --reference="$file" "$file.br" "$file.gz"
done
