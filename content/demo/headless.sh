#!/bin/sh
# The demo `make play` shows when no window can be opened, and the test that
# keeps it working: the scripted walk through the menus, then the built-in
# player playing level 1, told as a story. Run from the repository root with
# the program as the argument.
set -e
herocity=${1:?usage: headless.sh PATH/TO/herocity}
"$herocity" script content/demo/tour.hcs
"$herocity" play --scene 3 --headless --bot --story
