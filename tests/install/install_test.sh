#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the layout a Debian system expects,
# and runs the installed vantor5-tool, which must find its model library and plug-ins in
# ../lib/vantor5 (nothing of the build tree is on its way).
#   install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source="$1"
build="$2"
prefix=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

# The installation holds exactly the files of packaging/installed-files.txt.
listed=$(grep -v '^#' "$source/packaging/installed-files.txt" | sort)
found=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
[ "$listed" = "$found" ] || fail "installed files differ from packaging/installed-files.txt:
$(diff <(echo "$listed") <(echo "$found"))"
for f in bin/vantor5 bin/vantor5-tool bin/vantor5-devsim; do
  [ -x "$prefix/$f" ] || fail "$f is not executable"
done
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'; }
for size in 48 256; do
  got=$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/vantor5.png")
  [ "$got" = "${size}x${size}" ] || fail "the ${size} px icon is $got"
done
grep -q '^\.TH VANTOR5-TOOL 1' "$prefix/share/man/man1/vantor5-tool.1" || fail "manual page has no title"
grep -q 'device read' "$prefix/share/man/man1/vantor5-tool.1" || fail "manual page lacks the device commands"

tool="$prefix/bin/vantor5-tool"
cd "$work"
"$tool" --help | grep -q simulate || fail "--help of the installed tool"
"$tool" new vantor5 -o new.json || fail "new vantor5"
grep -q '"vantor5"' new.json || fail "new vantor5 wrote no document"
# The example uses the sb24/sb12 plug-ins: a read that finds them reports nothing on stderr.
"$tool" roundtrip "$prefix/share/doc/vantor5/examples/crossroad.vt5" -o back.json 2>err.txt ||
  fail "roundtrip of the installed example: $(cat err.txt)"
[ ! -s err.txt ] || fail "roundtrip of the installed example reported: $(cat err.txt)"
"$tool" simulate "$prefix/share/doc/vantor5/examples/crossroad.vt5" --request 1 --seconds 80 >sim.txt 2>err.txt ||
  fail "simulate with the installed model library: $(cat err.txt)"
[ "$(grep -cE '^ *[0-9]+ ' sim.txt)" -ge 80 ] || fail "simulate printed $(wc -l <sim.txt) lines"
echo "installed layout and tool: ok"
