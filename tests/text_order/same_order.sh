#!/bin/sh
# same_order.sh NATIVE_SIGNS WINDOWS_SIGNS NATIVE_CLI WINDOWS_CLI DATABASE CASES
# Fails, listing the differences, when the native order and lstrcmpA's under Wine
# disagree on any pair of the database's group names and the cases, or when
# `scan --json` of a real file lists groups in another order natively than as
# the Windows command line.
set -u
native_signs=$1 windows_signs=$2 native_cli=$3 windows_cli=$4 database=$5 cases=$6
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

"$native_signs" --db "$database" "$cases" >"$tmp/native" || { echo "native text_order_signs failed"; exit 1; }
wine "$windows_signs" --db "Z:$database" "Z:$cases" | tr -d '\r' >"$tmp/windows" ||
  { echo "text_order_signs under Wine failed"; exit 1; }
# A Windows run that printed nothing would make an empty difference.
pairs=$(wc -l <"$tmp/native")
if [ "$pairs" -lt 1000 ] || [ "$pairs" -ne "$(wc -l <"$tmp/windows")" ]; then
  echo "expected the same pairs from both builds, got $pairs and $(wc -l <"$tmp/windows") lines"
  exit 1
fi
if ! diff "$tmp/native" "$tmp/windows" >"$tmp/diff"; then
  echo "pairs the orders compare differently (< native, > lstrcmpA):"
  grep '^[<>] ' "$tmp/diff" | head -60
  status=1
fi

# Real files, named relative to their folder so both programs are given the same text.
for path in /usr/lib/x86_64-linux-gnu/libz.so.1 /usr/lib/x86_64-linux-gnu/liblzma.so.5 \
            /usr/lib/x86_64-linux-gnu/libcrypto.so.3 "$windows_cli"; do
  [ -f "$path" ] || continue
  dir=$(dirname "$path") file=$(basename "$path")
  (cd "$dir" && "$native_cli" scan --json --db "$database" "$file") >"$tmp/native.json" ||
    { echo "native scan of $path failed"; status=1; continue; }
  (cd "$dir" && wine "$windows_cli" scan --json --db "Z:$database" "$file") | tr -d '\r' >"$tmp/windows.json" ||
    { echo "scan of $path under Wine failed"; status=1; continue; }
  grep -o '"name":"[^"]*"' "$tmp/native.json" >"$tmp/native.names"
  grep -o '"name":"[^"]*"' "$tmp/windows.json" >"$tmp/windows.names"
  if [ ! -s "$tmp/native.names" ] || ! diff "$tmp/native.names" "$tmp/windows.names"; then
    echo "scan --json of $path lists groups in another order (< native, > Windows)"
    status=1
  fi
done
exit $status
