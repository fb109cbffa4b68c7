#!/usr/bin/env bash
# Makes the small Windows program files of the version-resource tests with
# Debian's mingw-w64 binutils (apt-get install binutils-mingw-w64-x86-64).
# The files are committed; run this only to make them again.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
W=x86_64-w64-mingw32

version_exe() {  # name major minor build revision
  cat >"$tmp/v.rc" <<RC
1 VERSIONINFO
FILEVERSION $2,$3,$4,$5
PRODUCTVERSION $2,$3,$4,$5
FILEOS 0x4
FILETYPE 0x1
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "041104b0"
    BEGIN
      VALUE "FileVersion", "$2.$3.$4.$5"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x411, 1200
  END
END
RC
  $W-windres --preprocessor=cat -O coff -i "$tmp/v.rc" -o "$tmp/v.o"
  $W-ld --subsystem windows -e 0 -o "$1" "$tmp/v.o"
}

version_exe TALVEN11_2.exe 11 2 0 0
version_exe TALVEN11.exe 11 3 0 0
version_exe TALVEN12.exe 12 0 0 0
version_exe TALVEN10_99.exe 10 99 0 0
version_exe TALVEN15.exe 15 1 7 42

# Resources without a version: one string.
cat >"$tmp/s.rc" <<'RC'
STRINGTABLE
BEGIN
  1 "TALVEN"
END
RC
$W-windres --preprocessor=cat -O coff -i "$tmp/s.rc" -o "$tmp/s.o"
$W-ld --subsystem windows -e 0 -o TALVEN_strings_only.exe "$tmp/s.o"

# No resources at all: code only.
printf '.text\n.globl start\nstart:\n ret\n' >"$tmp/c.s"
$W-as -o "$tmp/c.o" "$tmp/c.s"
$W-ld --subsystem windows -e start -o TALVEN_no_resources.exe "$tmp/c.o"
