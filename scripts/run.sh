#!/bin/sh
# The main job: until the scripted import exists, show the formula language at
# work on the sample statement.
set -e
cd "$(dirname "$0")/.."
B=build/app/brevantor
$B formula eval --row '["20030619","  货款  "]' "mid(F0,1,4)&'-'&mid(F0,5,2)&'-'&mid(F0,7,2)"
