#!/usr/bin/env bash
# The application as a user meets it: starts the built tomewise.exe under the
# build folder's Xvfb and Wine (cmake/wine-exec.sh), drives it with real X
# input (xdotool) and checks what the user sees through probe.exe (windows,
# the one in front, the contents tree, the screen's colours).
#
#   user_roads.sh --build DIR --app EXE --probe EXE --chm FILE [--many FILE]
#                 [--skip "STEP..."] [--all] [--only "STEP..."] [--keep-going]
#                 [--shots DIR]
#
# --many names a CHM of thousands of small pages, for the steps that need an
# open lasting seconds (analyzing_bar, analyzing_close).
#
# --all runs the steps of SKIP_STEPS too (to see whether they pass now).
#
# Every step waits for a state (a window, a title, the tree, colours, the end
# of the process) within a generous bound, and gives its input again when
# the effect did not show (a busy display may lose an input); none waits a
# fixed time. A failed step leaves failed.bmp (and failed.png when python3
# is there) and windows.txt in the build folder and ends the run with the
# step's name; --keep-going runs the remaining steps too and names every
# failed one. --shots DIR takes the screenshots of the documentation
# (DIR/app-main-window-page.png, DIR/app-toolbar-floating.png) on the way
# and runs only the steps they need.
set -u

# Steps left out of every run, while the behaviour they check is being
# mended; TW_ROADS_SKIP and --skip add to them.
SKIP_STEPS=""

STEPS=(start open_file title captions tree_names tree_expand tree_select no_page slider
       form_page page_link file_menu modal_click dialog_escape about menu_chevron view_menu
       toolbar_float toolbar_front toolbar_dock menubar_back menubar_return
       toolbar_row_start alt_drag pane_float pane_dock pane_pin pane_outline
       pane_side save_empty save_browse options_browse progress_front
       convert_again cancel export close_chm failed_open help exit
       analyzing_bar analyzing_close restart_front focus_back hidden_restart)
# Steps that start tomewise.exe themselves.
LAUNCHING_STEPS="start analyzing_bar restart_front focus_back hidden_restart"
SHOT_STEPS="start open_file tree_expand tree_select toolbar_float exit"

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src=$(cd "$here/../.." && pwd)
build="" app="" probe_exe="" chm="" many="" shots="" only="" keep_going=0
skip="$SKIP_STEPS ${TW_ROADS_SKIP:-}"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --app) app=$2; shift 2 ;;
    --probe) probe_exe=$2; shift 2 ;;
    --chm) chm=$2; shift 2 ;;
    --many) many=$2; shift 2 ;;
    --skip) skip="$skip $2"; shift 2 ;;
    --all) skip="${TW_ROADS_SKIP:-}"; shift ;;
    --only) only=$2; shift 2 ;;
    --keep-going) keep_going=1; shift ;;
    --shots) shots=$2; shift 2 ;;
    *) echo "user_roads: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$build" ] || [ -z "$app" ] || [ -z "$probe_exe" ] || [ -z "$chm" ]; then
  echo "usage: user_roads.sh --build DIR --app EXE --probe EXE --chm FILE [--skip STEPS] [--only STEPS] [--keep-going] [--shots DIR]" >&2
  exit 2
fi
if ! command -v xdotool >/dev/null; then
  echo "user_roads: xdotool is missing (Debian package xdotool, cmake/packages.txt)" >&2
  exit 1
fi
[ -n "$shots" ] && only=$SHOT_STEPS && skip="${TW_ROADS_SKIP:-}" && mkdir -p "$shots" && shots=$(cd "$shots" && pwd)
cd "$build" || exit 1
build=$(pwd)
wine_exec="$src/cmake/wine-exec.sh"
out="$build/tests/user_roads/out"
rm -rf "$out" && mkdir -p "$out"
rm -f "$build"/failed*.bmp "$build"/failed*.png "$build"/windows*.txt

# Wine sees the root of the file system as drive Z:.
winpath() { echo "Z:$1" | tr / '\\'; }

# --- looking ---------------------------------------------------------------

probe() { "$wine_exec" "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }

# field NAME LINE: the value of NAME=... in a line of the probe.
field() { sed -nE "s/.* $1=(\"([^\"\\\\]|\\\\.)*\"|[^ ]*).*/\\1/p" <<<"$2" | sed -E 's/^"(.*)"$/\1/; s/\\(.)/\1/g'; }
# rect NAME LINE: "l t r b" of a rect field.
rect() { field "$1" "$2" | tr , ' '; }

# The visible top-level windows of tomewise.exe, topmost first.
windows() { probe windows | grep '^window '; }
front() { field hwnd "$(probe windows | grep '^front ')"; }
# window_titled TITLE: the topmost visible top-level window with that title.
window_titled() { windows | while IFS= read -r l; do [ "$(field title "$l")" = "$1" ] && { echo "$l"; break; }; done; }
# find CLASSPREFIX TITLE: windows anywhere ("*": any title).
find_win() { probe find "$1" "$2" | grep '^found '; }
main_line() { windows | grep -F "hwnd=$MAIN " ; }
app_running() { kill -0 "$APP_PID" 2>/dev/null; }

# colour_share L T R B RRGGBB: the parts of a thousand of the rectangle in
# that colour.
colour_share() {
  local line; line=$(probe colour "$1" "$2" "$3" "$4")
  local v; v=$(grep -oE " $5=[0-9]+" <<<"$line" | cut -d= -f2)
  echo "${v:-0}"
}

# --- acting ------------------------------------------------------------------

xdo() { DISPLAY="$XDISPLAY" xdotool "$@"; }
click() { [ $# -eq 2 ] && [ -n "$1" ] && [ -n "$2" ] || return 1; xdo mousemove "$1" "$2" && xdo click 1; }
key() { xdo key --delay 40 "$@"; }
# drag X0 Y0 X1 Y1: press, move there in steps (a drag starts only after the
# pointer moved a little), release.
drag() {
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  xdo mousemove "$x0" "$y0"
  xdo mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
    xdo mousemove $((x0 + (x1 - x0) * i / 12)) $((y0 + (y1 - y0) * i / 12))
  done
  xdo mousemove "$x1" "$y1"
  xdo mouseup 1
}
centre() { local l t r b; read -r l t r b <<<"$1"; echo "$(((l + r) / 2)) $(((t + b) / 2))"; }

# --- waiting -----------------------------------------------------------------

WHY=""
# within SECONDS COMMAND...: runs COMMAND until it succeeds; false after
# SECONDS.
within() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  while :; do
    "$@" && return 0
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}
# steadily COMMAND...: COMMAND holds at five looks in a row (a late input
# would have shown by then), within 30 seconds.
steadily() {
  local n=0 end=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$end" ]; do
    if "$@"; then n=$((n + 1)); [ $n -ge 5 ] && return 0; else n=0; fi
    sleep 0.2
  done
  return 1
}
# attempt TRIES SECONDS ACTION CHECK: gives ACTION until CHECK holds, waiting
# SECONDS for it after each. ACTION must be safe to give again (it looks at
# the state first where a second input would undo the first).
attempt() {
  local tries=$1 limit=$2 action=$3 check=$4 i
  for ((i = 1; i <= tries; i++)); do
    $action
    within "$limit" $check && return 0
    app_running || { WHY="$WHY (tomewise.exe has ended)"; return 1; }
    echo "  ... $check not seen after $action (try $i of $tries)"
  done
  return 1
}

# --- what lasts a moment --------------------------------------------------------

# watch_begin: the probe's watch looks at the windows in the background
# (every few milliseconds, at most two minutes) until watch_end; what it saw
# is then in $WATCHED, a snapshot at each change (probe.cpp, Watch).
WATCHED="" WATCH_PID=""
watch_begin() {
  WATCHED="$out/watch-$STEP.txt"
  rm -f "$WATCHED" "$out/watch.stop"
  "$wine_exec" "$probe_exe" watch 120000 "$(winpath "$out/watch.stop")" 2>/dev/null | stdbuf -oL tr -d '\r' >"$WATCHED" &
  WATCH_PID=$!
  watching() { grep -q '^snapshot' "$WATCHED" 2>/dev/null; }
  within 30 watching || { WHY="the probe's watch did not start"; return 1; }
}
watch_end() {
  touch "$out/watch.stop"
  [ -n "$WATCH_PID" ] && wait "$WATCH_PID" 2>/dev/null
  WATCH_PID=""
  rm -f "$out/watch.stop"
}

# --- evidence and the end ------------------------------------------------------

to_png() {
  if command -v python3 >/dev/null && [ -f "$src/tests/app/bmp_to_png.py" ]; then python3 "$src/tests/app/bmp_to_png.py" "$1" "$2"
  elif command -v convert >/dev/null; then convert "$1" "$2"; fi
}
evidence() {
  local tag=$1
  probe shot "$(winpath "$build/failed$tag.bmp")"
  to_png "$build/failed$tag.bmp" "$build/failed$tag.png"
  {
    echo "step: $STEP"; echo "why: $WHY"
    probe windows
    for h in $(probe windows | grep '^window ' | sed -nE 's/.* hwnd=([0-9a-fA-F]+).*/\1/p'); do
      echo "--- children of $h"; probe children "$h"
    done
    echo "--- tree"; probe tree
  } > "$build/windows$tag.txt"
}
stop_app() {
  [ -n "$WATCH_PID" ] && watch_end
  [ -n "${APP_PID:-}" ] && app_running && kill "$APP_PID" 2>/dev/null
  [ -n "${APP_PID:-}" ] && wait "$APP_PID" 2>/dev/null
}
# The end of a run: no application left, the pointer where it was, no
# settings of the application left for the next test program.
POINTER=""
finish() {
  stop_app
  [ -n "$POINTER" ] && xdo mousemove $POINTER
  "$wine_exec" reg delete 'HKCU\Software\KARVOLEN' /f >/dev/null 2>&1
}
trap finish EXIT

# --- the state of the application ---------------------------------------------

MAIN=""
main_title() { field title "$(main_line)"; }
main_enabled() { [ "$(field enabled "$(main_line)")" = 1 ]; }
main_in_front() { [ "$(front)" = "$MAIN" ]; }
# tree_item TEXT: the tree's line of that item.
tree_item() { probe tree | grep -F "text=\"$1\"" | head -1; }
item_expanded() { [ "$(field expanded "$(tree_item "$1")")" = 1 ]; }
item_selected() { local l; l=$(tree_item "$1"); [ "$(field selected "$l")" = 1 ] && [ "$(field caret "$l")" = 1 ]; }
# The page view: the view of the document frame in front (the first of the
# MDI client's children).
view_line() { probe children "$MAIN" | grep '^child depth=3 ' | grep -E 'class="Afx' | grep ' id=59648 ' | grep 'visible=1' | head -1; }
# view_shows RRGGBB: the page at the view's width: its colour block over the
# left 60 % of the page, white beyond it, up to the view's right edge.
view_shows() {
  local l t r b w h; read -r l t r b <<<"$(rect client "$(view_line)")"
  w=$((r - l)); h=$((b - t))
  [ "$w" -gt 100 ] && [ "$h" -gt 100 ] || return 1
  local y0=$((t + 10)) y1=$((t + (h < 400 ? h - 10 : 390)))
  local inside outside edge
  inside=$(colour_share $((l + w * 5 / 100)) $y0 $((l + w * 52 / 100)) $y1 "$1")
  outside=$(colour_share $((l + w * 68 / 100)) $y0 $((r - 4)) $y1 ffffff)
  edge=$(colour_share $((r - 12)) $y0 $((r - 2)) $y1 ffffff)
  LAST_VIEW="width $w: $1 $inside/1000 inside the block, white $outside/1000 beyond it, white $edge/1000 at the right edge"
  [ "$inside" -ge 950 ] && [ "$outside" -ge 950 ] && [ "$edge" -ge 950 ]
}
LAST_VIEW=""
view_red() { view_shows ff0000; }
popup_count() { windows | grep -F "owner=$MAIN " | grep -c 'class="Afx:[^"]*:800:' ; }
no_popup() { [ "$(popup_count)" = 0 ]; }
a_popup() { [ "$(popup_count)" -ge 1 ]; }
two_popups() { [ "$(popup_count)" -ge 2 ]; }

# --- the steps ---------------------------------------------------------------

# launch_app: starts tomewise.exe with the settings it finds and waits for
# its main window with its status bar (the last of its bars; the contents
# tree may float or be hidden).
launch_app() {
  "$wine_exec" "$app" >>"$out/tomewise.log" 2>&1 &
  APP_PID=$!
  main_up() {
    local l; l=$(windows | grep -E 'title="Tomewise 1\.1' | grep 'owner=0000000000000000' | head -1)
    [ -n "$l" ] || return 1
    MAIN=$(field hwnd "$l")
    probe children "$MAIN" | grep -q ' id=59393 '
  }
  within 120 main_up || { WHY="no main window \"Tomewise 1.1 ...\" with its status bar"; return 1; }
  # The pointer rests on the desktop, away from every bar and tip.
  xdo mousemove 1200 1000
}

# relaunch_app: ends the running tomewise.exe (File > Exit, or by its
# process) and starts it again.
relaunch_app() {
  if [ -n "${APP_PID:-}" ] && app_running; then exit_app || stop_app; fi
  launch_app
}

step_start() {
  # A new user: no saved layout, no recent files.
  "$wine_exec" reg delete 'HKCU\Software\KARVOLEN' /f >/dev/null 2>&1
  XDISPLAY="${DISPLAY:-$(cat "${TW_WINE_STATE:-$build/wine-state}/display")}"
  echo "  display $XDISPLAY"
  [ -n "$POINTER" ] || POINTER=$(xdo getmouselocation 2>/dev/null | sed -nE 's/^x:([0-9]+) y:([0-9]+).*/\1 \2/p')
  launch_app || return 1
  echo "  main window $MAIN: $(main_title)"
}

open_dialog() { [ -n "$(window_titled "Open CHM File")" ]; }

# open_path FILE DONE SECONDS: Ctrl+O, the file's path typed into the real
# Open dialog, Enter; DONE holds once the open has done what it does (given
# SECONDS before Enter is pressed again, while the dialog is still there).
open_path() {
  local path; path=$(winpath "$1")
  local done=$2 wait=${3:-60}
  press_ctrl_o() { open_dialog || key ctrl+o; }
  attempt 3 20 press_ctrl_o open_dialog || { WHY="Ctrl+O showed no \"Open CHM File\" dialog"; return 1; }
  local dlg; dlg=$(field hwnd "$(window_titled "Open CHM File")")
  # The file name box: an edit of the dialog (in its combo box or alone).
  name_box() { probe children "$dlg" | grep 'class="Edit"' | grep 'visible=1' | head -1; }
  typed() { [ "$(field title "$(name_box)")" = "$path" ]; }
  type_path() {
    typed && return 0
    # The box keeps its text while it is given the focus: emptied by keys.
    click $(centre "$(rect rect "$(name_box)")")
    key End shift+Home BackSpace
    xdo type --delay 15 "$path"
  }
  attempt 3 10 type_path typed || { WHY="the path did not arrive in the file name box"; return 1; }
  press_enter() { [ -n "$(window_titled "Open CHM File")" ] && key Return; }
  attempt 3 "$wait" press_enter "$done" || { WHY="Enter in the Open dialog with $path: $done does not hold"; return 1; }
}

# The first open of a session makes the document window the pages show in,
# beside the maximised one the program starts with: at no moment does the
# user see a document window restored, nor the client's bare background
# around one.
step_open_file() {
  opened() { [ -z "$(window_titled "Open CHM File")" ] && [ -n "$(tree_item "Colours")" ]; }
  watch_begin || return 1
  open_path "$chm" opened 60
  local rc=$?
  watch_end
  [ $rc = 0 ] || { WHY="Enter in the Open dialog loaded no contents (no \"Colours\" in the tree)"; return 1; }
  local bare; bare=$(grep -E '^client .* background=[1-9]' "$WATCHED" | head -1)
  [ -z "$bare" ] || { WHY="while the file opened, the main window's client showed its own background (a document window restored for a moment): $bare"; return 1; }
}

# The caption, whole: the application and the open CHM's full path.
main_caption() { echo "Tomewise 1.1 - [$(winpath "$chm")]"; }
step_title() {
  whole() { [ "$(main_title)" = "$(main_caption)" ]; }
  within 30 whole || { WHY="the caption reads \"$(main_title)\", not \"$(main_caption)\""; return 1; }
  echo "  title: $(main_title)"
}

step_tree_names() {
  # The contents file is UTF-8 without a declared charset: the tree shows
  # its names as written (in the ANSI code page), not their bytes as
  # Windows-1252 ("Whatâ€™s new").
  local want=$'What\x92s new'
  named() { probe tree | LC_ALL=C grep -qF "text=\"$want\""; }
  within 30 named || { WHY="no \"What’s new\" in the tree: $(probe tree | LC_ALL=C grep -F 'What' | head -1)"; return 1; }
}

# The document windows (the children of the MDI client), topmost first.
documents() { probe children "$MAIN" | grep '^child depth=2 ' | grep ' parentid=59648 '; }
maximised() { local s; s=$(field style "$1"); [ -n "$s" ] && [ $((0x$s & 0x01000000)) != 0 ]; }
# Restored by the menu bar's restore button, each document window shows its
# document's title: "CHM Contents", where the pages show, and "Tomewise1",
# the one the program starts with; the main window's caption stays whole.
# Maximised again by a double click on its caption, the caption of the main
# window is still the same.
step_captions() {
  none_maximised() { [ "$(documents | wc -l)" -ge 2 ] && ! documents | while IFS= read -r l; do maximised "$l" && echo x; done | grep -q x; }
  restore() {
    none_maximised && return 0
    # The menu bar carries the maximised window's buttons at its right end:
    # minimise, restore, close.
    local l t r b; read -r l t r b <<<"$(rect client "$(probe children "$MAIN" | grep 'title="Menu Bar"' | head -1)")"
    click $((r - 23)) $(((t + b) / 2))
    xdo mousemove 1200 1000
  }
  attempt 3 10 restore none_maximised || { WHY="the restore button on the menu bar did not restore the document window"; return 1; }
  local titles; titles=$(documents | while IFS= read -r l; do field title "$l"; done | sort | tr '\n' '|')
  [ "$titles" = "CHM Contents|Tomewise1|" ] || { WHY="the restored document windows are titled \"$titles\""; return 1; }
  [ "$(main_title)" = "$(main_caption)" ] || { WHY="with the documents restored the caption reads \"$(main_title)\""; return 1; }
  one_maximised() { maximised "$(documents | head -1)"; }
  maximise() {
    one_maximised && return 0
    local l t r b cl ct cr cb; read -r l t r b <<<"$(rect rect "$(documents | head -1)")"; read -r cl ct cr cb <<<"$(rect client "$(documents | head -1)")"
    xdo mousemove $((l + 60)) $(((t + ct) / 2))
    xdo click --repeat 2 --delay 80 1
    xdo mousemove 1200 1000
  }
  attempt 3 10 maximise one_maximised || { WHY="a double click on its caption did not maximise the document window"; return 1; }
  steadily_whole() { [ "$(main_title)" = "$(main_caption)" ]; }
  steadily steadily_whole || { WHY="with the document maximised again the caption reads \"$(main_title)\""; return 1; }
}

step_tree_expand() {
  colours_open() { item_expanded "Colours" && [ -n "$(tree_item "Red page")" ]; }
  click_plus() {
    colours_open && return 0
    local l t r b; read -r l t r b <<<"$(rect rect "$(tree_item "Colours")")"
    click $((l - 10)) $(((t + b) / 2))
  }
  attempt 3 10 click_plus colours_open || { WHY="a click on the \"+\" of \"Colours\" did not expand it: $(tree_item "Colours")"; return 1; }
}

step_tree_select() {
  select_red() { item_selected "Red page" || click $(centre "$(rect rect "$(tree_item "Red page")")"); }
  red_selected() { item_selected "Red page"; }
  attempt 3 10 select_red red_selected || { WHY="a click on \"Red page\" did not select it: $(tree_item "Red page")"; return 1; }
  within 60 view_red || { WHY="the view does not show the red page ($LAST_VIEW)"; return 1; }
  echo "  $LAST_VIEW"
  if [ -n "$shots" ]; then
    local l t r b; read -r l t r b <<<"$(rect rect "$(main_line)")"
    xdo mousemove 1200 1000
    probe shot "$(winpath "$out/page.bmp")" "$l" "$t" "$r" "$b" && to_png "$out/page.bmp" "$shots/app-main-window-page.png"
  fi
}

step_no_page() {
  select_none() { item_selected "No page" || click $(centre "$(rect rect "$(tree_item "No page")")"); }
  none_selected() { item_selected "No page"; }
  attempt 3 10 select_none none_selected || { WHY="a click on \"No page\" did not select it: $(tree_item "No page")"; return 1; }
  steadily view_red || { WHY="the view did not keep the red page after \"No page\" was selected ($LAST_VIEW)"; return 1; }
}

step_slider() {
  slider_line() { find_win SSlider '*' | grep 'visible=1' | grep -F "root=$MAIN " | head -1; }
  local moves="160 -240" move
  for move in $moves; do
    local l t r b; read -r l t r b <<<"$(rect rect "$(slider_line)")"
    [ -n "$l" ] || { WHY="no slider beside the pane"; return 1; }
    local from=$(((l + r) / 2)) y=$(((t + b) / 2)) to
    to=$((from + move))
    moved() { local x; x=$(rect rect "$(slider_line)" | cut -d' ' -f1); [ -n "$x" ] && [ $((x + 2 - to)) -ge -12 ] && [ $((x + 2 - to)) -le 12 ]; }
    drag_slider() { moved || { local x; x=$(rect rect "$(slider_line)" | cut -d' ' -f1); drag $((x + 2)) "$y" "$to" "$y"; }; }
    attempt 3 10 drag_slider moved || { WHY="the slider did not follow a drag by $move"; return 1; }
    within 30 view_red || { WHY="after the slider moved by $move the view is not laid out and painted at its width ($LAST_VIEW)"; return 1; }
    echo "  slider by $move: $LAST_VIEW"
  done
}

# The road goes on from the red page: a click on "Red page" in the tree
# brings it back into the view.
back_to_red() {
  select_red() { item_selected "Red page" || click $(centre "$(rect rect "$(tree_item "Red page")")"); }
  back_on_red() { item_selected "Red page" && view_red; }
  attempt 3 20 select_red back_on_red || { WHY="a click on \"Red page\" did not bring the red page back ($LAST_VIEW)"; return 1; }
}

step_form_page() {
  # A page of a form: its button (a magenta block) is drawn in the view.
  select_search() { item_selected "Search page" || click $(centre "$(rect rect "$(tree_item "Search page")")"); }
  search_selected() { item_selected "Search page"; }
  attempt 3 10 select_search search_selected || { WHY="a click on \"Search page\" did not select it: $(tree_item "Search page")"; return 1; }
  view_form() { view_shows ff00ff; }
  within 60 view_form || { WHY="the view does not show the form's button ($LAST_VIEW)"; return 1; }
  echo "  $LAST_VIEW"
  back_to_red
}

# A click on a link of the page in the view opens the page it names: the
# blue page's block links to the green page.
step_page_link() {
  select_blue() { item_selected "Blue page" || click $(centre "$(rect rect "$(tree_item "Blue page")")"); }
  blue_selected() { item_selected "Blue page"; }
  attempt 3 10 select_blue blue_selected || { WHY="a click on \"Blue page\" did not select it: $(tree_item "Blue page")"; return 1; }
  view_blue() { view_shows 0000ff; }
  within 60 view_blue || { WHY="the view does not show the blue page ($LAST_VIEW)"; return 1; }
  local l t r b; read -r l t r b <<<"$(rect client "$(view_line)")"
  view_green() { view_shows 00ff00; }
  follow() { view_green || click $((l + (r - l) * 30 / 100)) $((t + 200)); }
  attempt 3 20 follow view_green || { WHY="a click on the blue page's link did not open the green page ($LAST_VIEW)"; return 1; }
  echo "  $LAST_VIEW"
  xdo mousemove 1200 1000
  back_to_red
}

step_file_menu() {
  open_file_menu() { a_popup || key alt+f; }
  attempt 3 10 open_file_menu a_popup || { WHY="Alt+F opened no menu"; return 1; }
  key Return
  within 20 open_dialog || { WHY="Enter in the menu opened by Alt+F did not open \"Open CHM File\" (no item selected?)"; key Escape Escape; return 1; }
}

step_modal_click() {
  # Opened by Ctrl+O when the File menu's Enter did not open it.
  press_ctrl_o() { open_dialog || key ctrl+o; }
  attempt 3 20 press_ctrl_o open_dialog || { WHY="no \"Open CHM File\" dialog to start from"; return 1; }
  local dlg; dlg=$(window_titled "Open CHM File")
  [ -n "$dlg" ] || { WHY="no \"Open CHM File\" dialog to start from"; return 1; }
  # A point of the main window outside the dialog, then its File menu.
  local ml mt mr mb dl dt dr db x y
  read -r ml mt mr mb <<<"$(rect rect "$(main_line)")"
  read -r dl dt dr db <<<"$(rect rect "$dlg")"
  x=$((mr - 60)) y=$((mb - 60))
  if [ $x -ge $dl ] && [ $x -le $dr ] && [ $y -ge $dt ] && [ $y -le $db ]; then x=$((ml + 60)); fi
  click "$x" "$y"
  local file_button; file_button=$(probe children "$MAIN" | grep 'title="Menu Bar"' | head -1)
  local fl ft fr fb; read -r fl ft fr fb <<<"$(rect client "$file_button")"
  # "File" follows the document's icon on the menu bar.
  click $((fl + 35)) $(((ft + fb) / 2))
  one_dialog_in_front() {
    [ "$(windows | grep -c 'title="Open CHM File"')" = 1 ] &&
      [ "$(front)" = "$(field hwnd "$(window_titled "Open CHM File")")" ] && no_popup
  }
  steadily one_dialog_in_front || {
    WHY="after clicks on the main window the Open dialog is not alone in front (dialogs: $(windows | grep -c 'title="Open CHM File"'), front: $(front), popups: $(popup_count))"
    key Escape Escape Escape; return 1; }
  main_enabled && { WHY="the main window stays enabled under the modal Open dialog"; return 1; }
  return 0
}

step_dialog_escape() {
  press_ctrl_o() { open_dialog || key ctrl+o; }
  attempt 3 20 press_ctrl_o open_dialog || { WHY="no \"Open CHM File\" dialog to start from"; return 1; }
  dialog_gone() { [ -z "$(window_titled "Open CHM File")" ] && main_enabled; }
  escape() {
    local d; d=$(window_titled "Open CHM File")
    [ -n "$d" ] || return 0
    # Given the keyboard first if it went behind the main window.
    if [ "$(front)" != "$(field hwnd "$d")" ]; then
      local l t r b; read -r l t r b <<<"$(rect rect "$d")"; click $((l + 60)) $((t + 8))
    fi
    key Escape
  }
  attempt 3 10 escape dialog_gone || { WHY="Escape did not close the Open dialog"; return 1; }
}

step_about() {
  about_line() { window_titled "About Tomewise"; }
  about_up() { [ -n "$(about_line)" ]; }
  press_ctrl_a() { about_up || key ctrl+a; }
  attempt 3 20 press_ctrl_a about_up || { WHY="Ctrl+A showed no \"About Tomewise\" box"; return 1; }
  # Centred on the main window.
  local ml mt mr mb al at ar ab
  read -r ml mt mr mb <<<"$(rect rect "$(main_line)")"; read -r al at ar ab <<<"$(rect rect "$(about_line)")"
  local dx=$(((al + ar) / 2 - (ml + mr) / 2)) dy=$(((at + ab) / 2 - (mt + mb) / 2))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || { WHY="the About box is not centred on the main window (off by $dx,$dy)"; key Escape; return 1; }
  # Enter is OK: the box closes, and the link beside it opens nothing.
  about_gone() { ! about_up && main_enabled; }
  press_enter() { about_up && key Return; }
  attempt 3 10 press_enter about_gone || { WHY="Enter did not close the About box"; key Escape; return 1; }
}

step_view_menu() {
  pane_visible() { find_win SControlBar "CHM Contents" | grep -q 'visible=1'; }
  pane_hidden() { ! pane_visible; }
  view_popup() { windows | grep -F "owner=$MAIN " | grep 'class="Afx:[^"]*:800:' | tail -1; }
  popup_size() { local l t r b; read -r l t r b <<<"$(rect rect "$(view_popup)")"; echo "$((r - l))x$((b - t))"; }
  # The View menu as it first opens: its size tells whether its items are
  # the same later (the first run shows the basic commands and a chevron).
  open_view() { a_popup || { key Escape Escape Escape; key alt+v; }; }
  attempt 3 10 open_view a_popup || { WHY="Alt+V opened no menu"; return 1; }
  local size; size=$(popup_size)
  key Escape Escape
  within 10 no_popup || { WHY="Escape did not close the View menu"; return 1; }
  # by_keys WANTED: Alt+V, T (the Toolbars submenu), W (Workspace).
  by_keys() {
    $1 && return 0
    key Escape Escape Escape
    key alt+v
    within 10 a_popup || return 0
    key t
    within 10 two_popups || return 0
    key w
  }
  hide_pane() { by_keys pane_hidden; }
  show_pane() { by_keys pane_visible; }
  attempt 3 15 hide_pane pane_hidden || { WHY="View > Toolbars > Workspace by Alt+V, T, W did not hide the pane"; return 1; }
  within 10 no_popup || key Escape
  attempt 3 15 show_pane pane_visible || { WHY="View > Toolbars > Workspace the second time did not show the pane"; return 1; }
  within 10 no_popup || key Escape
  attempt 3 10 open_view a_popup || { WHY="Alt+V opened no menu after View > Toolbars"; return 1; }
  local again; again=$(popup_size)
  [ "$again" = "$size" ] || { WHY="the View menu changed after View > Toolbars: $size at first, $again now"; key Escape Escape; return 1; }
  echo "  View menu $size before and after"
  # "Status Bar" is still there: behind the chevron on a first run (the
  # menus show the basic commands), and S hides the status bar. (A click
  # on the chevron while "Toolbars" is hot expands nothing.)
  status_line() { probe children "$MAIN" | grep ' id=59393 ' | head -1; }
  status_visible() { [ "$(field visible "$(status_line)")" = 1 ]; }
  status_hidden() { ! status_visible; }
  by_status_key() {
    $1 && return 0
    a_popup || { key Escape Escape Escape; key alt+v; within 10 a_popup || return 0; }
    if [ "$(popup_size)" = "$size" ]; then
      # From "Toolbars" down to the chevron, and Enter shows the whole menu.
      key Down Return
      grown() { [ "$(popup_size)" != "$size" ] && a_popup; }
      within 10 grown || return 0
    fi
    key s
  }
  hide_status() { by_status_key status_hidden; }
  show_status() { by_status_key status_visible; }
  attempt 3 15 hide_status status_hidden || { WHY="the View menu has no \"Status Bar\" (S in the whole menu did not hide the status bar)"; key Escape Escape; return 1; }
  within 10 no_popup || key Escape
  attempt 3 15 show_status status_visible || { WHY="View > Status Bar did not show the status bar again"; key Escape Escape; return 1; }
  within 10 no_popup || key Escape
}

step_menu_chevron() {
  # On a first run the File menu shows its basic commands and a chevron
  # ("Print Setup" is behind it). Enter on the chevron shows the whole menu
  # with its first item hot, so a second Enter runs "Open CHM File".
  file_popup() { windows | grep -F "owner=$MAIN " | grep 'class="Afx:[^"]*:800:' | tail -1; }
  popup_height() { local l t r b; read -r l t r b <<<"$(rect rect "$(file_popup)")"; echo $((b - t)); }
  open_file_menu() { a_popup || { key Escape Escape Escape; key alt+f; }; }
  attempt 3 10 open_file_menu a_popup || { WHY="Alt+F opened no menu"; return 1; }
  local first; first=$(popup_height)
  # Up from the first item goes round to the chevron, the last line.
  key Up Return
  grown() { a_popup && [ "$(popup_height)" -gt "$first" ]; }
  within 10 grown || { WHY="Enter on the File menu's chevron did not show the whole menu (height $first, now $(popup_height))"; key Escape Escape; return 1; }
  echo "  File menu ${first} px high with its chevron, $(popup_height) px expanded"
  key Return
  within 20 open_dialog || { WHY="Enter in the expanded File menu ran nothing (no item hot)"; key Escape Escape; return 1; }
  close_dialog() { open_dialog && key Escape; }
  dialog_closed() { ! open_dialog; }
  attempt 3 10 close_dialog dialog_closed || { WHY="Escape did not close the \"Open CHM File\" dialog"; return 1; }
}

toolbar_line() { find_win SToolBar Standard | grep 'visible=1' | head -1; }
toolbar_floats() { local l; l=$(toolbar_line); [ -n "$l" ] && [ "$(field root "$l")" != "$MAIN" ]; }
toolbar_docked_top() { local l; l=$(toolbar_line); [ "$(field root "$l")" = "$MAIN" ] && [ "$(field parentid "$l")" = 59419 ]; }

# float_bar LINE FLOATS NAME: drags a docked bar (its window line given by
# the function LINE) by its gripper until FLOATS holds.
float_bar() {
  local line=$1 floats=$2 name=$3
  drag_gripper() {
    $floats && return 0
    local l t r b; read -r l t r b <<<"$(rect rect "$($line)")"
    drag $((l + 4)) $(((t + b) / 2)) $((l + 350)) $(((t + b) / 2 + 250))
  }
  attempt 3 15 drag_gripper "$floats" || { WHY="a drag by the gripper did not float the $name: $($line)"; return 1; }
  xdo mousemove 1200 1000
}
float_toolbar() { float_bar toolbar_line toolbar_floats toolbar; }
# frame_caption LINE: a point on the caption of the floating frame that
# holds the bar of that window line (or on the bar's own top edge when the
# frame draws no caption of its own).
frame_caption() {
  local frame; frame=$(windows | grep -F "hwnd=$(field root "$1") ")
  local l t r b cl ct cr cb; read -r l t r b <<<"$(rect rect "$frame")"; read -r cl ct cr cb <<<"$(rect client "$frame")"
  local gy=$(((t + ct) / 2)); [ "$ct" -le "$((t + 3))" ] && gy=$((t + 4))
  echo "$((l + 30)) $gy"
}
# frame_close LINE: the close box of the floating frame that holds the bar.
frame_close() {
  local frame; frame=$(windows | grep -F "hwnd=$(field root "$1") ")
  local l t r b cl ct cr cb; read -r l t r b <<<"$(rect rect "$frame")"; read -r cl ct cr cb <<<"$(rect client "$frame")"
  echo "$((cr - 8)) $(((t + ct) / 2))"
}
# The floating toolbar's frame is above the main window.
LAST_Z=""
floating_above() {
  local w frame fz mz; w=$(windows); frame=$(field root "$(toolbar_line)")
  fz=$(field z "$(grep -F "hwnd=$frame " <<<"$w")"); mz=$(field z "$(grep -F "hwnd=$MAIN " <<<"$w")")
  LAST_Z="z-order from the top: floating toolbar ${fz:-none}, main window $mz"
  [ -n "$fz" ] && [ -n "$mz" ] && [ "$fz" -lt "$mz" ]
}

step_toolbar_float() {
  toolbar_docked_top || { WHY="the toolbar is not docked at the top to start with"; return 1; }
  float_toolbar || return 1
  if [ -n "$shots" ]; then
    local l t r b; read -r l t r b <<<"$(rect rect "$(main_line)")"
    probe shot "$(winpath "$out/floating.bmp")" "$l" "$t" "$r" "$b" && to_png "$out/floating.bmp" "$shots/app-toolbar-floating.png"
  fi
}

# Clicks on the main window (the page view, then the contents tree: each
# moves the focus into it) leave the floating toolbar above it, in sight and
# in reach (the next step drags it by its caption).
step_toolbar_front() {
  toolbar_floats || { WHY="the toolbar does not float to start with"; return 1; }
  local frame; frame=$(field root "$(toolbar_line)")
  local ml mt mr mb fl ft fr fb x y where
  read -r ml mt mr mb <<<"$(rect rect "$(main_line)")"; read -r fl ft fr fb <<<"$(rect rect "$(windows | grep -F "hwnd=$frame ")")"
  for where in view tree; do
    if [ $where = view ]; then
      x=$((mr - 60)) y=$((mb - 60))
      if [ $x -ge $fl ] && [ $x -le $fr ] && [ $y -ge $ft ] && [ $y -le $fb ]; then x=$((ml + 60)); fi
    else
      read -r x y <<<"$(centre "$(rect rect "$(probe children "$MAIN" | grep 'class="SysTreeView32"' | head -1)")")"
    fi
    click "$x" "$y"
    xdo mousemove 1200 1000
    steadily floating_above || { WHY="after a click on the main window's $where the floating toolbar is behind it ($LAST_Z)"; return 1; }
  done
}

step_toolbar_dock() {
  toolbar_floats || { WHY="the toolbar does not float to start with"; return 1; }
  drag_back() {
    toolbar_docked_top && return 0
    local dl dt dr db; read -r dl dt dr db <<<"$(rect rect "$(top_dock_line)")"
    drag $(frame_caption "$(toolbar_line)") $((dl + 60)) $((db - 8))
  }
  attempt 3 15 drag_back toolbar_docked_top || { WHY="the floating toolbar dragged over the top dock bar did not dock: $(toolbar_line)"; return 1; }
  xdo mousemove 1200 1000
}

top_dock_line() { probe children "$MAIN" | grep ' id=59419 ' | grep 'visible=1' | head -1; }
menubar_line() { find_win SToolBar "Menu Bar" | grep 'visible=1' | head -1; }
menubar_floats() { local l; l=$(menubar_line); [ -n "$l" ] && [ "$(field root "$l")" != "$MAIN" ]; }
menubar_docked_top() { local l; l=$(menubar_line); [ -n "$l" ] && [ "$(field root "$l")" = "$MAIN" ] && [ "$(field parentid "$l")" = 59419 ]; }
# The menu bar docked at the top in a row above the toolbar's.
menubar_above() {
  menubar_docked_top && toolbar_docked_top || return 1
  local ml mt mr mb tl tt tr tb
  read -r ml mt mr mb <<<"$(rect rect "$(menubar_line)")"; read -r tl tt tr tb <<<"$(rect rect "$(toolbar_line)")"
  [ "$mb" -le "$tt" ]
}
where_bars() { echo "menu bar $(rect rect "$(menubar_line)") in $(field parentid "$(menubar_line)"), toolbar $(rect rect "$(toolbar_line)") in $(field parentid "$(toolbar_line)")"; }

# The menu bar floated by its gripper and dragged back by its caption onto
# the upper half of the toolbar's row docks above the toolbar again.
step_menubar_back() {
  menubar_above || { WHY="the menu bar is not docked above the toolbar to start with ($(where_bars))"; return 1; }
  float_bar menubar_line menubar_floats "menu bar" || return 1
  drag_above() {
    menubar_above && return 0
    local tl tt tr tb from; read -r tl tt tr tb <<<"$(rect rect "$(toolbar_line)")"
    if menubar_floats; then
      from=$(frame_caption "$(menubar_line)")
    else
      local ml mt mr mb; read -r ml mt mr mb <<<"$(rect rect "$(menubar_line)")"; from="$((ml + 4)) $(((mt + mb) / 2))"
    fi
    drag $from $((tl + 80)) $((tt + 3))
  }
  attempt 3 15 drag_above menubar_above || { WHY="the menu bar dragged onto the top of the toolbar's row did not dock above the toolbar ($(where_bars))"; return 1; }
  xdo mousemove 1200 1000
}

# A double click on the menu bar's gripper floats it; one on its floating
# frame's caption docks it back where it was, above the toolbar.
step_menubar_return() {
  menubar_above || { WHY="the menu bar is not docked above the toolbar to start with ($(where_bars))"; return 1; }
  local before; before=$(rect rect "$(menubar_line)")
  double_click_gripper() {
    menubar_floats && return 0
    local l t r b; read -r l t r b <<<"$(rect rect "$(menubar_line)")"
    xdo mousemove $((l + 4)) $(((t + b) / 2))
    xdo click --repeat 2 --delay 80 1
  }
  attempt 3 15 double_click_gripper menubar_floats || { WHY="a double click on the menu bar's gripper did not float it: $(menubar_line)"; return 1; }
  double_click_caption() {
    menubar_docked_top && return 0
    xdo mousemove $(frame_caption "$(menubar_line)")
    xdo click --repeat 2 --delay 80 1
  }
  attempt 3 15 double_click_caption menubar_docked_top || { WHY="a double click on the floating menu bar's caption did not dock it: $(menubar_line)"; return 1; }
  where_it_was() { menubar_above && [ "$(rect rect "$(menubar_line)")" = "$before" ]; }
  steadily where_it_was || { WHY="the menu bar docked back elsewhere than at $before above the toolbar ($(where_bars))"; return 1; }
  xdo mousemove 1200 1000
}

# The toolbar moved along its row by its gripper, then back to the row's
# start with the pointer ending a few pixels from the frame's left edge
# (inside the frame, then just past its client area), stays docked at the
# top and stands at the start of its row.
step_toolbar_row_start() {
  toolbar_docked_top || { WHY="the toolbar is not docked at the top to start with"; return 1; }
  local dl dt dr db; read -r dl dt dr db <<<"$(rect rect "$(top_dock_line)")"
  toolbar_left() { rect rect "$(toolbar_line)" | cut -d' ' -f1; }
  moved_on() { toolbar_docked_top && [ "$(toolbar_left)" -ge $((dl + 150)) ]; }
  drag_on() {
    moved_on && return 0
    local l t r b; read -r l t r b <<<"$(rect rect "$(toolbar_line)")"
    drag $((l + 4)) $(((t + b) / 2)) $((l + 204)) $(((t + b) / 2))
  }
  at_start() { toolbar_docked_top && [ "$(toolbar_left)" -le $((dl + 1)) ]; }
  local x
  for x in $((dl + 3)) $((dl - 2)); do
    attempt 3 15 drag_on moved_on || { WHY="the toolbar dragged along its row did not move along it: $(toolbar_line)"; return 1; }
    drag_back() {
      at_start && return 0
      toolbar_docked_top || return 0
      # A bar a few pixels from the start (a drag under load can end
      # there) goes out along the row first: a drag of less than the
      # system's drag distance moves nothing.
      moved_on || { drag_on; within 10 moved_on || return 0; }
      local l t r b; read -r l t r b <<<"$(rect rect "$(toolbar_line)")"
      drag $((l + 4)) $(((t + b) / 2)) "$x" $(((t + b) / 2))
    }
    attempt 3 15 drag_back at_start || { WHY="the toolbar dragged back to the row's start (the pointer at x=$x, the top dock bar from x=$dl) is not docked there: $(toolbar_line)"; return 1; }
  done
  xdo mousemove 1200 1000
}

# An Alt+drag of a toolbar button dropped on the page: the application
# gives no way to bring a removed button back, so the button stays.
step_alt_drag() {
  toolbar_docked_top || { WHY="the toolbar is not docked at the top to start with"; return 1; }
  local l t r b; read -r l t r b <<<"$(rect rect "$(toolbar_line)")"
  local width=$((r - l)) y=$(((t + b) / 2))
  xdo keydown alt
  drag $((l + 22)) "$y" $((l + 300)) $((b + 250))
  xdo keyup alt
  key Escape
  xdo mousemove 1200 1000
  same_width() { local l t r b; read -r l t r b <<<"$(rect rect "$(toolbar_line)")"; [ $((r - l)) = "$width" ] && no_popup; }
  steadily same_width || { WHY="after an Alt+drag of its first button onto the page the toolbar is $(rect rect "$(toolbar_line)") (was $l $t $r $b)"; return 1; }
}

pane_line() { find_win SControlBar "CHM Contents" | grep 'visible=1' | head -1; }
pane_floats() { local l; l=$(pane_line); [ -n "$l" ] && [ "$(field root "$l")" != "$MAIN" ]; }
pane_docked() { local l; l=$(pane_line); [ -n "$l" ] && [ "$(field root "$l")" = "$MAIN" ]; }

# float_pane: drags the docked pane by its caption until it floats.
float_pane() {
  drag_caption() {
    pane_floats && return 0
    local l t r b cl ct cr cb; read -r l t r b <<<"$(rect rect "$(pane_line)")"; read -r cl ct cr cb <<<"$(rect client "$(pane_line)")"
    drag $((l + 40)) $(((t + ct) / 2)) $((l + 450)) $(((t + ct) / 2 + 200))
  }
  attempt 3 15 drag_caption pane_floats || { WHY="a drag by its caption did not float the pane: $(pane_line)"; return 1; }
  xdo mousemove 1200 1000
}

step_pane_float() {
  pane_docked || { WHY="the pane is not docked to start with"; return 1; }
  float_pane
}

step_pane_dock() {
  pane_floats || { WHY="the pane does not float to start with"; return 1; }
  double_click_caption() {
    pane_docked && return 0
    local frame; frame=$(windows | grep -F "hwnd=$(field root "$(pane_line)") ")
    local l t r b cl ct cr cb; read -r l t r b <<<"$(rect rect "$frame")"; read -r cl ct cr cb <<<"$(rect client "$frame")"
    # The frame's caption, or the pane's own when the frame has none.
    if [ "$ct" -le "$((t + 3))" ]; then read -r l t r b <<<"$(rect rect "$(pane_line)")"; read -r cl ct cr cb <<<"$(rect client "$(pane_line)")"; fi
    xdo mousemove $((l + 40)) $(((t + ct) / 2))
    xdo click --repeat 2 --delay 80 1
  }
  attempt 3 15 double_click_caption pane_docked || { WHY="a double click on the floating pane's caption did not dock it: $(pane_line)"; return 1; }
  xdo mousemove 1200 1000
}

step_pane_pin() {
  pane_docked || { WHY="the pane is not docked to start with"; return 1; }
  autohide_tab() { find_win SControlBar '' | grep 'visible=1' | grep -F "root=$MAIN " | grep -qE 'parentid=(59420|59421)'; }
  no_autohide_tab() { ! autohide_tab; }
  pin_button() { local l t r b cl ct cr cb; read -r l t r b <<<"$(rect rect "$(pane_line)")"; read -r cl ct cr cb <<<"$(rect client "$(pane_line)")"; echo "$((r - 22)) $(((t + ct) / 2))"; }
  pin() { autohide_tab || { click $(pin_button); xdo mousemove 1200 1000; }; }
  # The hidden pane slides out while the pointer rests on its tab.
  unpin() {
    no_autohide_tab && return 0
    pane_visible_now() { pane_line | grep -q 'visible=1'; }
    if ! pane_visible_now; then
      local tab; tab=$(find_win SControlBar '' | grep 'visible=1' | grep -F "root=$MAIN " | grep -E 'parentid=(59420|59421)' | head -1)
      xdo mousemove $(centre "$(rect rect "$tab")")
      within 10 pane_visible_now || return 0
    fi
    click $(pin_button)
  }
  attempt 3 15 pin autohide_tab || { WHY="the pane's pin button did not hide it to the side"; return 1; }
  attempt 3 15 unpin no_autohide_tab || { WHY="the pin button of the slid-out pane did not dock it again"; return 1; }
  xdo mousemove 1200 1000
  painted_whole() {
    local l t r b; read -r l t r b <<<"$(rect client "$(probe tree | grep '^tree ')")"
    [ -n "$l" ] || return 1
    local left bottom box il it ir ib
    left=$(colour_share "$l" "$t" $((l + 6)) "$b" ffffff)
    bottom=$(colour_share "$l" $((b - 20)) "$r" "$b" ffffff)
    read -r il it ir ib <<<"$(rect rect "$(tree_item "Colours")")"
    box=$(colour_share $((il - 16)) "$it" $((il - 4)) "$ib" ffffff)
    LAST_PANE="white: $left/1000 at the tree's left edge, $bottom/1000 at its bottom; the \"+/-\" box of Colours $((1000 - box))/1000 not white"
    [ "$left" -ge 900 ] && [ "$bottom" -ge 900 ] && [ "$box" -le 950 ]
  }
  within 30 painted_whole || { WHY="the pane docked again is not painted whole ($LAST_PANE)"; return 1; }
  echo "  $LAST_PANE"
}
LAST_PANE=""

# The outline a drag of the pane by its caption shows is the place and the
# size of the floating frame the pane then takes.
step_pane_outline() {
  pane_docked || { WHY="the pane is not docked to start with"; return 1; }
  local l t r b cl ct cr cb; read -r l t r b <<<"$(rect rect "$(pane_line)")"; read -r cl ct cr cb <<<"$(rect client "$(pane_line)")"
  local x=$((l + 40)) y=$(((t + ct) / 2)) i dx=24 dy=16
  xdo mousemove "$x" "$y"
  xdo mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10 11 12; do xdo mousemove $((x + 360 * i / 12)) $((y + 150 * i / 12)); done
  x=$((x + 360)) y=$((y + 150))
  # Three shots, the pointer moved on by (dx, dy) between them: what changes
  # between two is the outline at both places.
  local shots=("$out/outline-1.bmp" "$out/outline-2.bmp" "$out/outline-3.bmp") boxes=()
  shoot() { probe shot "$(winpath "$1")"; }
  moved() { shoot "$2" && [ "$(probe changes "$(winpath "$1")" "$(winpath "$2")")" != "changes none" ]; }
  within 10 shoot "${shots[0]}"
  for i in 1 2; do
    x=$((x + dx)) y=$((y + dy)); xdo mousemove "$x" "$y"
    within 10 moved "${shots[i - 1]}" "${shots[i]}" || { xdo mouseup 1; WHY="the outline did not follow the pointer"; return 1; }
    boxes+=("$(rect rect "$(probe changes "$(winpath "${shots[i - 1]}")" "$(winpath "${shots[i]}")")")")
  done
  xdo mouseup 1
  xdo mousemove 1200 1000
  # Each pair gives the later outline: its right and bottom edges, and its
  # left and top ones as the earlier outline's moved by (dx, dy).
  local a1 a2 a3 a4 b1 b2 b3 b4
  read -r a1 a2 a3 a4 <<<"${boxes[0]}"; read -r b1 b2 b3 b4 <<<"${boxes[1]}"
  local ol=$((b1 + dx)) ot=$((b2 + dy)) orr=$b3 ob=$b4
  [ $((a3 - a1 - dx)) = $((orr - ol)) ] && [ $((a4 - a2 - dy)) = $((ob - ot)) ] ||
    { WHY="no outline of one size moved with the pointer: changes $a1,$a2,$a3,$a4 then $b1,$b2,$b3,$b4"; return 1; }
  within 15 pane_floats || { WHY="the pane does not float after the drag: $(pane_line)"; return 1; }
  local frame; frame=$(windows | grep -F "hwnd=$(field root "$(pane_line)") ")
  local fl ft fr fb; read -r fl ft fr fb <<<"$(rect rect "$frame")"
  echo "  outline $ol,$ot,$orr,$ob; floating frame $fl,$ft,$fr,$fb"
  local e
  for e in $((fl - ol)) $((ft - ot)) $((fr - orr)) $((fb - ob)); do
    [ "${e#-}" -le 2 ] || { WHY="the floating frame $fl,$ft,$fr,$fb is not where the outline was: $ol,$ot,$orr,$ob"; return 1; }
  done
  step_pane_dock
}

# The pane dragged by its caption to the main window's right edge docks on
# the right, and back to the left edge on the left: each time the view keeps
# its size and moves, and the page is painted whole at its new place.
pane_on() {
  local l; l=$(pane_line)
  pane_docked || return 1
  local pl pt pr pb ml mt mr mb; read -r pl pt pr pb <<<"$(rect rect "$l")"; read -r ml mt mr mb <<<"$(rect rect "$(main_line)")"
  if [ "$1" = right ]; then [ $((pl - ml)) -gt $(((mr - ml) / 2)) ]; else [ $((pr - ml)) -lt $(((mr - ml) / 2)) ]; fi
}
pane_on_right() { pane_on right; }
pane_on_left() { pane_on left; }
step_pane_side() {
  pane_on_left || { WHY="the pane is not docked on the left to start with: $(pane_line)"; return 1; }
  local side
  for side in right left; do
    drag_over() {
      "pane_on_$side" && return 0
      local l t r b cl ct cr cb ml mt mr mb x
      read -r l t r b <<<"$(rect rect "$(pane_line)")"; read -r cl ct cr cb <<<"$(rect client "$(pane_line)")"
      read -r ml mt mr mb <<<"$(rect rect "$(main_line)")"
      if [ "$side" = right ]; then x=$((mr - 15)); else x=$((ml + 8)); fi
      drag $((l + 40)) $(((t + ct) / 2)) "$x" $(((mt + mb) / 2))
      xdo mousemove 1200 1000
    }
    attempt 3 15 drag_over "pane_on_$side" || { WHY="the pane dragged to the $side edge did not dock there: $(pane_line)"; return 1; }
    within 30 view_red || { WHY="with the pane docked on the $side the page is not painted whole at the view's new place ($LAST_VIEW)"; return 1; }
    echo "  pane on the $side: $LAST_VIEW"
  done
}

sheet_line() { windows | grep 'title="Save to PDF"' | grep -F "owner=$MAIN " | head -1; }
sheet_child() { probe children "$(field hwnd "$(sheet_line)")" | grep 'visible=1' | grep -E "$1" | head -1; }

# ensure_sheet: the "Save to PDF" sheet open (F10), its box "Open the PDF
# file after created." cleared (no PDF viewer here).
ensure_sheet() {
  sheet_up() { [ -n "$(sheet_line)" ]; }
  press_f10() { sheet_up || { key Escape; key F10; }; }
  attempt 3 20 press_f10 sheet_up || { WHY="F10 showed no \"Save to PDF\" sheet"; return 1; }
  unticked() { [ "$(field checked "$(sheet_child ' id=1080 ')")" = 0 ]; }
  untick() { unticked || click $(centre "$(rect rect "$(sheet_child ' id=1080 ')")"); }
  attempt 3 10 untick unticked || { WHY="the box \"Open the PDF file after created.\" did not clear"; return 1; }
}

step_save_empty() {
  ensure_sheet || return 1
  empty_name() { [ -z "$(field title "$(sheet_child 'class="Edit" .* id=1056 ')")" ]; }
  clear_name() { empty_name || { click $(centre "$(rect rect "$(sheet_child 'class="Edit" .* id=1056 ')")"); key End shift+Home BackSpace; }; }
  attempt 3 10 clear_name empty_name || { WHY="the file name box did not empty"; return 1; }
  message_box() { windows | grep 'class="#32770"' | grep -v 'title="Save to PDF"' | head -1; }
  said_why() { [ -n "$(message_box)" ]; }
  click $(centre "$(rect rect "$(sheet_child 'title="OK" .* id=1 ')")")
  within 20 said_why || { WHY="OK with an empty file name said nothing (sheet: $( [ -n "$(sheet_line)" ] && echo still open || echo closed))"; return 1; }
  local box; box=$(field hwnd "$(message_box)")
  echo "  message: $(probe children "$box" | grep 'class="Static"' | while IFS= read -r l; do field title "$l"; done | tr '\n' ' ')"
  box_gone() { [ -z "$(message_box)" ]; }
  press_ok() { [ -n "$(message_box)" ] && key Return; }
  attempt 3 10 press_ok box_gone || { WHY="the message box did not close"; return 1; }
  [ -n "$(sheet_line)" ] || { WHY="the sheet closed after the message"; return 1; }
}

step_save_browse() {
  ensure_sheet || return 1
  local sheet; sheet=$(field hwnd "$(sheet_line)")
  save_dialog() { windows | grep -F "owner=$sheet " | grep 'class="#32770"' | head -1; }
  dialog_up() { [ -n "$(save_dialog)" ]; }
  browse() { dialog_up || click $(centre "$(rect rect "$(sheet_child 'title="Browse" ')")"); }
  attempt 3 15 browse dialog_up || { WHY="Browse opened no save dialog"; return 1; }
  local dlg; dlg=$(field hwnd "$(save_dialog)")
  local path; path=$(winpath "$out/roads")
  name_box() { probe children "$dlg" | grep 'class="Edit"' | grep 'visible=1' | head -1; }
  typed() { [ "$(field title "$(name_box)")" = "$path" ]; }
  type_path() { typed || { click $(centre "$(rect rect "$(name_box)")"); key End shift+Home BackSpace; xdo type --delay 15 "$path"; }; }
  attempt 3 10 type_path typed || { WHY="the path did not arrive in the save dialog's file name box"; return 1; }
  took_name() { [ -z "$(save_dialog)" ] && [ "$(field title "$(sheet_child 'class="Edit" .* id=1056 ')")" = "$path.pdf" ]; }
  press_enter() { dialog_up && key Return; }
  attempt 3 15 press_enter took_name || { WHY="the save dialog did not give \"$path.pdf\" to the sheet: \"$(field title "$(sheet_child 'class="Edit" .* id=1056 ')")\""; return 1; }
}

# Options (F12), page "General": its Browse opens the real folder picker,
# titled "Set Temporary Folder", on the folder "TempDir:" names (the user's
# temporary folder); the folder chosen there ("Downloads", beside it) fills
# "TempDir:". Cancel closes the sheet and stores nothing.
step_options_browse() {
  options_line() { windows | grep 'title="Options"' | grep -F "owner=$MAIN " | head -1; }
  options_up() { [ -n "$(options_line)" ]; }
  press_f12() { options_up || { key Escape; key F12; }; }
  attempt 3 20 press_f12 options_up || { WHY="F12 showed no \"Options\" sheet"; return 1; }
  local sheet; sheet=$(field hwnd "$(options_line)")
  temp_box() { probe children "$sheet" | grep 'class="Edit"' | grep ' id=1077 ' | grep 'visible=1' | head -1; }
  [ -n "$(temp_box)" ] || { WHY="the \"Options\" sheet does not show \"TempDir:\""; return 1; }
  picker() { windows | grep 'title="Browse for Folder"' | head -1; }
  picker_up() { [ -n "$(picker)" ]; }
  browse() { picker_up || click $(centre "$(rect rect "$(probe children "$sheet" | grep 'title="Browse"' | grep 'visible=1' | head -1)")"); }
  attempt 3 15 browse picker_up || { WHY="Browse on the General page opened no folder picker"; return 1; }
  local dlg; dlg=$(field hwnd "$(picker)")
  probe children "$dlg" | grep -q 'title="Set Temporary Folder"' || { WHY="the folder picker does not say \"Set Temporary Folder\""; return 1; }
  local temp; temp=$(field title "$(temp_box)")
  temp_selected() { probe tree "$dlg" | grep -F 'text="Temp"' | grep -q 'selected=1'; }
  within 10 temp_selected || { WHY="the folder picker does not start on the folder of \"TempDir:\" ($temp)"; return 1; }
  chosen() { probe tree "$dlg" | grep -F 'text="Downloads"' | grep -q 'selected=1'; }
  choose() { chosen || click $(centre "$(rect rect "$(probe tree "$dlg" | grep -F 'text="Downloads"' | head -1)")"); }
  attempt 3 10 choose chosen || { WHY="the folder \"Downloads\" cannot be chosen in the folder picker"; return 1; }
  filled() { [ -z "$(picker)" ] && [[ "$(field title "$(temp_box)")" == *'\Downloads' ]]; }
  press_ok() { picker_up && click $(centre "$(rect rect "$(probe children "$dlg" | grep 'title="OK"' | head -1)")"); }
  attempt 3 15 press_ok filled || { WHY="the folder chosen did not fill \"TempDir:\": \"$(field title "$(temp_box)")\""; return 1; }
  sheet_gone() { ! options_up && main_enabled; }
  press_cancel() { options_up && click $(centre "$(rect rect "$(probe children "$sheet" | grep 'title="Cancel"' | grep 'visible=1' | head -1)")"); }
  attempt 3 10 press_cancel sheet_gone || { WHY="Cancel did not close the \"Options\" sheet"; return 1; }
  ! "$wine_exec" reg query 'HKCU\Software\KARVOLEN\Tomewise\Config' /v TempDir 2>/dev/null | grep -q 'Downloads' ||
    { WHY="Cancel stored the folder chosen as TempDir"; return 1; }
}

progress_line() { windows | grep 'title="CHM to PDF progress"' | head -1; }

progress_up() { [ -n "$(progress_line)" ]; }
# start_conversion: OK on the sheet (opened when it is not), and the
# progress dialog shows.
start_conversion() {
  # No question whether to replace a PDF of an earlier run.
  rm -f "$out"/*.pdf "${chm%.chm}.pdf"
  ensure_sheet || return 1
  click $(centre "$(rect rect "$(sheet_child 'title="OK" .* id=1 ')")")
  within 60 progress_up || { WHY="no progress dialog after OK on the sheet ($(windows | grep -c '#32770') dialogs)"; return 1; }
}

# The progress dialog is owned by the main window, and after a click on the
# main window it is above it.
step_progress_front() {
  start_conversion || return 1
  local p; p=$(progress_line)
  [ "$(field owner "$p")" = "$MAIN" ] || { WHY="the progress dialog is not owned by the main window: $p"; return 1; }
  local ml mt mr mb pl pt pr pb x y
  read -r ml mt mr mb <<<"$(rect rect "$(main_line)")"; read -r pl pt pr pb <<<"$(rect rect "$p")"
  x=$((mr - 60)) y=$((mb - 60))
  if [ $x -ge $pl ] && [ $x -le $pr ] && [ $y -ge $pt ] && [ $y -le $pb ]; then x=$((ml + 60)); fi
  click "$x" "$y"
  above_main() {
    local w pz mz; w=$(windows)
    pz=$(field z "$(grep 'title="CHM to PDF progress"' <<<"$w" | head -1)"); mz=$(field z "$(grep -F "hwnd=$MAIN " <<<"$w")")
    if [ -z "$pz" ]; then LAST_Z="the progress dialog is gone (the conversion ended: the fixture converts too fast)"; return 1; fi
    LAST_Z="z-order from the top: progress dialog $pz, main window $mz"
    [ -n "$mz" ] && [ "$pz" -lt "$mz" ] && return 0
    BEHIND="$LAST_Z"
    return 1
  }
  LAST_Z="" BEHIND=""
  steadily above_main || { WHY="after a click on the main window the progress dialog is not above it (${BEHIND:-$LAST_Z})"; return 1; }
}

# What the progress dialog says about the page being converted, and where
# the PDF goes (as a path of this system).
current_url() { field title "$(probe children "$(field hwnd "$(progress_line)")" | grep ' id=1045 ')"; }
pdf_of_progress() { field title "$(probe children "$(field hwnd "$(progress_line)")" | grep ' id=1048 ')" | sed -E 's/^Z://; s/\\/\//g'; }
# The pages of a PDF.
pdf_pages() { grep -a -o '/Type */Page[^s]' "$1" 2>/dev/null | wc -l; }
tree_count() { sed -nE 's/^tree .* count=([0-9]+).*/\1/p' <<<"$(probe tree | head -1)"; }
# The message that ends every conversion.
closed_box() {
  windows | grep 'class="#32770"' | grep -v 'title="CHM to PDF progress"' | while IFS= read -r l; do
    probe children "$(field hwnd "$l")" | grep -q 'process closed' && { echo "$l"; break; }
  done
}
conversion_closed() { [ -n "$(closed_box)" ]; }
# ok_closed: OK on that message; the main window is free again and the view
# shows the page it showed before the conversion (the red one).
ok_closed() {
  press_ok() { conversion_closed && key Return; }
  free() { [ -z "$(closed_box)" ] && [ -z "$(progress_line)" ] && main_enabled; }
  attempt 3 20 press_ok free || { WHY="after the conversion ended the main window is not free again"; return 1; }
  within 30 view_red || { WHY="after the conversion the view does not show the page it showed before ($LAST_VIEW)"; return 1; }
}

# F10 again while the conversion runs: the command says why it cannot run
# now, and once the message is read the conversion goes on to its end: the
# walk reaches the last of the 400 filler pages. The view then shows again
# the page it showed before.
step_convert_again() {
  progress_up || start_conversion || return 1
  local p; p=$(field hwnd "$(progress_line)")
  local pdf; pdf=$(pdf_of_progress)
  refusal() { windows | grep 'class="#32770"' | grep -v 'title="CHM to PDF progress"' | while IFS= read -r l; do probe children "$(field hwnd "$l")"; done | grep -q 'convert in processing'; }
  press_f10() {
    refusal && return 0
    # The keys go to the main window.
    main_in_front || { local ml mt mr mb; read -r ml mt mr mb <<<"$(rect rect "$(main_line)")"; click $((mr - 60)) $((mb - 60)); }
    key F10
  }
  attempt 3 20 press_f10 refusal || { WHY="F10 during the conversion did not say it is in progress (url: $(current_url))"; key Escape; return 1; }
  press_ok() { refusal && key Return; }
  no_refusal() { ! refusal; }
  watch_begin || return 1
  attempt 3 10 press_ok no_refusal || { watch_end; WHY="the message did not close"; return 1; }
  within 600 conversion_closed
  local rc=$?
  watch_end
  [ $rc = 0 ] || { WHY="the conversion did not end"; return 1; }
  # The last filler page the dialog named.
  local last
  last=$(sed -nE 's/^text .* id=1045 title="filler\/page([0-9]+)\.htm"$/\1/p' "$WATCHED" | sort -n | tail -1)
  echo "  the walk went on to filler page ${last:-none}; $pdf has $(pdf_pages "$pdf") pages"
  # The dialog names a page for a moment only: the PDF tells whether the
  # last one was converted.
  if [ "${last:-0}" != 400 ]; then
    command -v pdftotext >/dev/null || { WHY="the walk went on to filler page ${last:-none} of 400 only (pdftotext is missing to look into the PDF)"; return 1; }
    pdftotext "$pdf" - 2>/dev/null | tr -d "\f" | grep -qx "Filler 400" ||
      { WHY="the walk went on to filler page ${last:-none} of 400 only and $pdf has no \"Filler 400\": the conversion did not go on to its end"; return 1; }
    echo "  the last filler page is in $pdf"
  fi
  ok_closed
}

# Cancel asks; on OK the walk of the contents stops at the page it had
# reached: the progress dialog names no later page of the contents. (The
# pages that links and bookmarks made wanted still load afterwards, each
# named by its whole address, as the driver does after the walk.) The
# conversion then ends, and the view shows again the page it showed before.
step_cancel() {
  start_conversion || return 1
  local p; p=$(progress_line)
  local cancel; cancel=$(probe children "$(field hwnd "$p")" | grep 'title="Cancel"' | head -1)
  question() { windows | grep 'class="#32770"' | grep -v 'title="CHM to PDF progress"' | head -1; }
  asks() { local q; q=$(question); [ -n "$q" ] && probe children "$(field hwnd "$q")" | grep -q 'confirm to cancel'; }
  # Some filler pages into the walk, so that it has some way to go.
  into_fillers() { local u; u=$(current_url); [[ "$u" =~ ^filler/page([0-9]+)\.htm$ ]] && [ "${BASH_REMATCH[1]}" -ge 3 ]; }
  within 120 into_fillers || { WHY="the conversion did not reach the filler pages (url: $(current_url))"; return 1; }
  press_cancel() { asks || click $(centre "$(rect rect "$cancel")"); }
  attempt 3 15 press_cancel asks || { WHY="Cancel did not ask (front: $(field title "$(windows | head -1)"))"; return 1; }
  # The walk waits while the question is open: the page it reached.
  local reached; reached=$(current_url)
  [[ "$reached" =~ ^filler/page[0-9]+\.htm$ ]] || { WHY="the page reached reads \"$reached\""; return 1; }
  watch_begin || return 1
  key Return
  within 300 conversion_closed
  local rc=$?
  watch_end
  [ $rc = 0 ] || { WHY="OK on the question did not end the conversion"; return 1; }
  # Every page the dialog named after the question: the one reached, or a
  # page loaded after the walk (a whole address, or its end after "...").
  local later
  later=$(sed -nE 's/^text .* id=1045 title="(.*)"$/\1/p' "$WATCHED" | grep -v -e '^file:' -e '^\.\.\.' | grep -vxF "$reached" | head -1)
  echo "  cancelled at $reached; the contents named after it: ${later:-none}"
  [ -z "$later" ] || { WHY="cancelled at $reached, the walk went on to $later"; return 1; }
  ok_closed
}

step_export() {
  picker() { windows | grep 'title="Browse for Folder"' | head -1; }
  picker_up() { [ -n "$(picker)" ]; }
  press_f11() { picker_up || key F11; }
  attempt 3 20 press_f11 picker_up || { WHY="F11 showed no folder picker"; return 1; }
  local dlg; dlg=$(field hwnd "$(picker)")
  probe children "$dlg" | grep -q 'title="Set Export Folder"' || { WHY="the folder picker does not say \"Set Export Folder\""; return 1; }
  # The folder it starts in: drive C:.
  c_selected() { probe tree "$dlg" | grep -F '(C:)' | grep -q 'selected=1'; }
  pick_c() { c_selected || click $(centre "$(rect rect "$(probe tree "$dlg" | grep -F '(C:)' | head -1)")"); }
  attempt 3 10 pick_c c_selected || { WHY="drive C: cannot be chosen in the folder picker"; return 1; }
  local target="$WINEPREFIX_DIR/drive_c/roads.chm"
  rm -rf "$target"
  exported() { windows | grep 'class="#32770"' | grep -v 'Browse for Folder' | while IFS= read -r l; do probe children "$(field hwnd "$l")"; done | grep -q 'has been exported to'; }
  click $(centre "$(rect rect "$(probe children "$dlg" | grep 'title="OK"' | head -1)")")
  within 60 exported || { WHY="OK in the folder picker exported nothing"; return 1; }
  local said; said=$(windows | grep 'class="#32770"' | while IFS= read -r l; do probe children "$(field hwnd "$l")"; done | grep 'has been exported' | head -1)
  said=$(field title "$said")
  echo "  message: $said"
  key Return
  [ -f "$target/index.htm" ] && [ -f "$target/red.htm" ] || { WHY="the pages are not in $target"; return 1; }
  [[ "$said" == *" has been exported to C:\\roads.chm\\." ]] || { WHY="the message names another folder than C:\\roads.chm\\: $said"; return 1; }
  rm -rf "$target"
  within 20 main_enabled || { WHY="the main window is not free after the export"; return 1; }
}

# The view is white: no page.
view_white() {
  local l t r b; read -r l t r b <<<"$(rect client "$(view_line)")"
  [ -n "$l" ] && [ $((r - l)) -gt 100 ] || return 1
  local white; white=$(colour_share "$l" "$t" "$r" "$b" ffffff)
  LAST_VIEW="white $white/1000 of the view"
  [ "$white" -ge 995 ]
}

# File > Close CHM File (Ctrl+C): the caption names no file, the tree is
# empty, and the view is empty too (the page shown was in the folder that
# has gone).
step_close_chm() {
  # The red page shown to start with (a page the white view cannot pass for).
  view_red || { step_tree_expand && step_tree_select; } || return 1
  closed() { [ "$(main_title)" = "Tomewise 1.1" ] && [ -z "$(tree_item "Colours")" ]; }
  press_ctrl_c() { closed || key ctrl+c; }
  attempt 3 20 press_ctrl_c closed || { WHY="Ctrl+C did not close the CHM (caption \"$(main_title)\")"; return 1; }
  within 20 view_white || { WHY="after Close CHM File the view still shows a page ($LAST_VIEW)"; return 1; }
}

# the extraction folder of a CHM (in the temporary folder of the prefix)
extraction_folder() { compgen -G "$WINEPREFIX_DIR/drive_c/users/*/Temp/$1" | head -1; }

# A file that is no CHM: the message of the failed open is in front and the
# main window waits for it, also after a click on its File menu; OK ends
# the open, and the commands work again.
step_failed_open() {
  local bad="$out/not-a-help-file.chm"
  echo "This is no help file." >"$bad"
  failed_box() {
    windows | grep 'class="#32770"' | grep -v 'title="Open CHM File"' | while IFS= read -r l; do
      probe children "$(field hwnd "$l")" | grep -q 'title="Failed: ' && { echo "$l"; break; }
    done
  }
  said_failed() { [ -n "$(failed_box)" ]; }
  open_path "$bad" said_failed 60 || { WHY="opening a file that is no CHM showed no \"Failed: ...\" message"; return 1; }
  local box; box=$(field hwnd "$(failed_box)")
  box_in_front() { [ "$(front)" = "$box" ] && ! main_enabled && no_popup; }
  within 10 box_in_front || { WHY="the message of the failed open is not in front of a disabled main window (front $(front), main enabled $(field enabled "$(main_line)"))"; return 1; }
  local fl ft fr fb; read -r fl ft fr fb <<<"$(rect client "$(probe children "$MAIN" | grep 'title="Menu Bar"' | head -1)")"
  click $((fl + 35)) $(((ft + fb) / 2))
  xdo mousemove 1200 1000
  steadily box_in_front || { WHY="after a click on the File menu the message is not in front of a disabled main window (front $(front), popups $(popup_count))"; return 1; }
  gone() { [ -z "$(failed_box)" ] && [ -z "$(window_titled "Analyzing CHM, please wait...")" ] && main_enabled; }
  press_ok() { [ -n "$(failed_box)" ] && [ "$(front)" = "$box" ] && key Return; }
  attempt 3 10 press_ok gone || { WHY="OK on the message did not end the open"; return 1; }
  [ "$(main_title)" = "Tomewise 1.1" ] || { WHY="after the failed open the caption reads \"$(main_title)\""; return 1; }
  press_ctrl_o() { open_dialog || key ctrl+o; }
  attempt 3 20 press_ctrl_o open_dialog || { WHY="after the failed open Ctrl+O opens no \"Open CHM File\" dialog"; return 1; }
  dialog_gone() { [ -z "$(window_titled "Open CHM File")" ] && main_enabled; }
  escape() { [ -n "$(window_titled "Open CHM File")" ] && key Escape; }
  attempt 3 10 escape dialog_gone || { WHY="Escape did not close the Open dialog"; return 1; }
}

# F1 opens the help viewer; a CHM is opened while it is up; then the
# viewer is closed by its close box, and the program goes on (it ends only
# when the user ends it: the step exit).
step_help() {
  viewer() { windows | grep 'class="HH Parent"' | head -1; }
  viewer_up() { [ -n "$(viewer)" ]; }
  press_f1() { viewer_up || key F1; }
  attempt 3 20 press_f1 viewer_up || { WHY="F1 showed no help viewer"; return 1; }
  # Back to the main window, by a click on its caption.
  local ml mt mr mb; read -r ml mt mr mb <<<"$(rect rect "$(main_line)")"
  click $((ml + 300)) $((mt + 10))
  opened() { [ -z "$(window_titled "Open CHM File")" ] && [ -n "$(tree_item "Colours")" ] && [ -z "$(window_titled "Analyzing CHM, please wait...")" ]; }
  open_path "$chm" opened 60 || return 1
  viewer_up || { WHY="the help viewer went while the CHM opened"; return 1; }
  close_viewer() {
    viewer_up || return 0
    local l t r b cl ct cr cb; read -r l t r b <<<"$(rect rect "$(viewer)")"; read -r cl ct cr cb <<<"$(rect client "$(viewer)")"
    # Its close box, at the right end of its caption (clear of the main
    # window, which is in front).
    click $((r - 12)) $(((t + ct) / 2))
    xdo mousemove 1200 1000
  }
  viewer_gone() { ! viewer_up; }
  attempt 3 10 close_viewer viewer_gone || { WHY="the close box did not close the help viewer"; return 1; }
  # The program goes on: a while later it still runs, with its window.
  goes_on() { app_running && [ -n "$(main_line)" ]; }
  local i
  for i in 1 2 3 4 5 6 7 8 9 10; do
    goes_on || { WHY="closing the help viewer ended the program"; return 1; }
    sleep 0.5
  done
  [ "$(main_title)" = "$(main_caption)" ] || { WHY="after the help viewer closed the caption reads \"$(main_title)\""; return 1; }
}

# exit_app: File > Exit by keys until the process ends with exit code 0.
exit_app() {
  exit_by_keys() {
    app_running || return 0
    key Escape Escape
    key alt+f
    within 10 a_popup || return 0
    key x
  }
  ended() { ! app_running; }
  attempt 3 30 exit_by_keys ended || { WHY="File > Exit by Alt+F, X did not end the process"; return 1; }
  wait "$APP_PID"; local rc=$?
  [ "$rc" = 0 ] || { WHY="tomewise.exe ended with exit code $rc"; return 1; }
}

# File > Exit ends the program with code 0; on its way out it saves the
# layout of its bars and removes the extraction folder.
step_exit() {
  [ -n "$(extraction_folder roads.chm)" ] || { WHY="no extraction folder of roads.chm to start with"; return 1; }
  exit_app || return 1
  [ -z "$(extraction_folder roads.chm)" ] || { WHY="the extraction folder $(extraction_folder roads.chm) is left after the exit"; return 1; }
  "$wine_exec" reg query 'HKCU\Software\KARVOLEN\Tomewise\Settings' /s 2>/dev/null | grep -q 'ControlBars' ||
    { WHY="the exit saved no layout of the bars"; return 1; }
}

# An open that takes seconds (a CHM of thousands of pages opened again: its
# old folder, which here holds 40000 files more, as the folder of a large
# help file does, is removed first): from the moment the Open dialog goes
# until the open ends, the analysing dialog's bar moves at every tick of its
# timer; it is never left still for seconds.
analyzing_line() { window_titled "Analyzing CHM, please wait..."; }
# opened_many: the CHM of many pages is open, its tree shown, no dialog left.
opened_many() { [ -z "$(window_titled "Open CHM File")" ] && [ -z "$(analyzing_line)" ] && [ -n "$(tree_item "Page 1")" ]; }
step_analyzing_bar() {
  [ -n "$many" ] || { WHY="no --many CHM given"; return 1; }
  app_running || launch_app || return 1
  open_path "$many" opened_many 120 || return 1
  local folder; folder=$(extraction_folder "$(basename "$many")")
  [ -n "$folder" ] || { WHY="no extraction folder of $(basename "$many")"; return 1; }
  mkdir -p "$folder/more" && (cd "$folder/more" && for i in $(seq 1 40000); do : >"f$i.htm"; done)
  watch_begin || return 1
  opened_again() { grep -q 'title="Analyzing CHM' "$WATCHED" && opened_many; }
  open_path "$many" opened_again 120
  local rc=$?
  watch_end
  [ $rc = 0 ] || return 1
  # The times at which the bar moved: from the Open dialog's going, each
  # change of the analysing dialog's bar (its appearing included), until the
  # bar is full or the dialog goes.
  local seen
  seen=$(awk '
    function look() {
      if (!started) { if (sawOpen && !open) { started = 1; last = t } return }
      if (done) return
      if (ana && pos != "" && pos != lastPos) { gap = t - last; if (gap > maxGap) maxGap = gap; last = t; lastPos = pos; moves++; if (pos + 0 >= 100) done = 1 }
      if (sawAna && !ana) { gap = t - last; if (gap > maxGap) maxGap = gap; done = 1 }
    }
    /^snapshot/ { look(); t = $2; sub("t=", "", t); open = 0; ana = 0; pos = "" }
    /^top / && /title="Open CHM File"/ { open = 1; sawOpen = 1 }
    /^top / && /title="Analyzing CHM, please wait..."/ { ana = 1; sawAna = 1 }
    /^progress / { p = $4; sub("pos=", "", p); pos = p }
    END { look(); print moves + 0, maxGap + 0 }' "$WATCHED")
  local moves gap; read -r moves gap <<<"$seen"
  echo "  the bar moved $moves times, never still longer than $gap ms"
  [ "$moves" -ge 3 ] && [ "$gap" -le 3000 ] ||
    { WHY="while the file opened the analysing dialog's bar moved $moves times and stood still for $gap ms ($WATCHED)"; return 1; }
}

# Alt+F4 while the analysing dialog is up closes the program: once the open
# has ended, the program ends with code 0, and on its way out it removes the
# extraction folder. The open is made to last seconds as in analyzing_bar
# (its old folder holds 40000 files more): an open of the bare CHM can be
# over before a look at the windows sees the dialog.
step_analyzing_close() {
  [ -n "$many" ] || { WHY="no --many CHM given"; return 1; }
  app_running || launch_app || return 1
  local folder; folder=$(extraction_folder "$(basename "$many")")
  if [ -z "$folder" ]; then
    open_path "$many" opened_many 120 || return 1
    folder=$(extraction_folder "$(basename "$many")")
    [ -n "$folder" ] || { WHY="no extraction folder of $(basename "$many")"; return 1; }
  fi
  mkdir -p "$folder/more" && (cd "$folder/more" && for i in $(seq 1 40000); do : >"f$i.htm"; done)
  analyzing_in_front() { local l; l=$(analyzing_line); [ -n "$l" ] && [ "$(front)" = "$(field hwnd "$l")" ]; }
  open_path "$many" analyzing_in_front 60 || return 1
  key alt+F4
  ended() { ! app_running; }
  within 180 ended || { WHY="Alt+F4 on the analysing dialog did not end the program once the open had ended (windows: $(windows | wc -l), caption \"$(main_title)\")"; return 1; }
  wait "$APP_PID"; local rc=$?
  [ "$rc" = 0 ] || { WHY="tomewise.exe ended with exit code $rc"; return 1; }
  [ -z "$(extraction_folder "$(basename "$many")")" ] || { WHY="the extraction folder $(extraction_folder "$(basename "$many")") is left after the end"; return 1; }
}

# A toolbar left floating at the end floats again at the next start, above
# the main window from the start.
step_restart_front() {
  relaunch_app || return 1
  toolbar_floats || float_toolbar || return 1
  exit_app || return 1
  launch_app || return 1
  within 30 toolbar_floats || { WHY="the toolbar left floating does not float after a restart: $(toolbar_line)"; return 1; }
  steadily floating_above || { WHY="after a restart the floating toolbar is behind the main window ($LAST_Z)"; return 1; }
  exit_app
}

# show_by_keys WHAT SHOWN: View > Toolbars > WHAT (a key of the Toolbars
# menu) until SHOWN holds.
show_by_keys() {
  local what=$1 shown=$2
  by_keys() {
    $shown && return 0
    key Escape Escape Escape
    key alt+v
    within 10 a_popup || return 0
    key t
    within 10 two_popups || return 0
    key "$what"
  }
  attempt 3 15 by_keys "$shown" || { WHY="View > Toolbars > $what by keys did not show it"; return 1; }
  within 10 no_popup || key Escape
}

# A floating pane closed by its frame's close box while it has the
# keyboard: the hidden frame does not keep the activation; a click on the
# main window's caption makes the main window active, and Alt+F4 then
# closes the application.
step_focus_back() {
  relaunch_app || return 1
  pane_floats || float_pane || return 1
  local frame; frame=$(field root "$(pane_line)")
  frame_in_front() { [ "$(front)" = "$frame" ]; }
  click_tree() { frame_in_front || click $(centre "$(rect rect "$(probe tree | grep '^tree ')")"); }
  attempt 3 10 click_tree frame_in_front || { WHY="a click on the floating pane's tree did not make its frame active (front: $(front))"; return 1; }
  pane_hidden() { [ -z "$(pane_line)" ]; }
  close_pane() { pane_hidden || click $(frame_close "$(pane_line)"); }
  attempt 3 10 close_pane pane_hidden || { WHY="the close box of the pane's frame did not hide it"; return 1; }
  local ml mt mr mb; read -r ml mt mr mb <<<"$(rect rect "$(main_line)")"
  click $((ml + 300)) $((mt + 10))
  xdo mousemove 1200 1000
  steadily main_in_front || { WHY="after a click on the main window's caption the active window is not the main window: $(probe windows | grep '^front ')"; return 1; }
  key alt+F4
  ended() { ! app_running; }
  within 30 ended || { WHY="Alt+F4 did not close the application (front: $(probe windows | grep '^front '))"; return 1; }
  wait "$APP_PID"; local rc=$?
  [ "$rc" = 0 ] || { WHY="tomewise.exe ended with exit code $rc"; return 1; }
}

# Floating bars the user closed stay closed after a restart until the user
# shows them again; the floating menu bar, which cannot be closed, is not
# hidden by Alt+F4 (which closes the application).
step_hidden_restart() {
  relaunch_app || return 1
  toolbar_floats || float_toolbar || return 1
  toolbar_hidden() { [ -z "$(toolbar_line)" ]; }
  close_toolbar() { toolbar_hidden || click $(frame_close "$(toolbar_line)"); }
  attempt 3 10 close_toolbar toolbar_hidden || { WHY="the close box of the floating toolbar's frame did not hide it"; return 1; }
  menubar_floats || float_bar menubar_line menubar_floats "menu bar" || return 1
  # A menu opened from the floating menu bar and closed again, then Alt+F4.
  local l t r b; read -r l t r b <<<"$(rect rect "$(menubar_line)")"
  open_menu() { a_popup || click $((l + 20)) $(((t + b) / 2)); }
  attempt 3 10 open_menu a_popup || { WHY="a click on the floating menu bar opened no menu"; return 1; }
  key Escape Escape
  within 10 no_popup || { WHY="Escape did not close the menu"; return 1; }
  xdo mousemove 1200 1000
  key alt+F4
  ended() { ! app_running; }
  within 30 ended || { WHY="Alt+F4 after using the floating menu bar did not close the application (menu bar: $(menubar_line))"; return 1; }
  wait "$APP_PID" || { WHY="tomewise.exe ended with an error"; return 1; }
  launch_app || return 1
  within 30 menubar_floats || { WHY="the floating menu bar does not float after the restart: $(menubar_line)"; return 1; }
  # No floating frame shows without its bar.
  empty_frame() {
    windows | grep 'class="SMiniWrame' | while IFS= read -r l; do
      probe children "$(field hwnd "$l")" | grep -q '^child depth=1 .* visible=1 ' || echo "$l"
    done
  }
  closed_bars_hidden() { toolbar_hidden && [ -z "$(empty_frame)" ]; }
  steadily closed_bars_hidden || { WHY="a bar closed before the restart is shown again: toolbar $(toolbar_line); empty frames: $(empty_frame)"; return 1; }
  show_by_keys Return toolbar_floats || return 1
  exit_app
}

# --- the run -----------------------------------------------------------------

WINEPREFIX_DIR="${TW_WINEPREFIX:-${TW_WINE_STATE:-$build/wine-state}/prefix}"
failed="" STEP=""
for STEP in "${STEPS[@]}"; do
  if [ -n "$only" ] && ! grep -qw "$STEP" <<<"$only"; then continue; fi
  if grep -qw "$STEP" <<<"$skip"; then echo "user_roads: $STEP skipped"; continue; fi
  if ! grep -qw "$STEP" <<<"$LAUNCHING_STEPS" && { [ -z "${APP_PID:-}" ] || ! app_running; }; then
    WHY="tomewise.exe is not running"
  else
    WHY=""
    echo "user_roads: $STEP"
    "step_$STEP" && { echo "user_roads: $STEP passed"; continue; }
  fi
  echo "user_roads: step $STEP FAILED: $WHY"
  if [ -z "$failed" ]; then evidence ""; else evidence "-$STEP"; fi
  failed="$failed $STEP"
  [ "$keep_going" = 1 ] && [ "$STEP" != start ] && [ "$STEP" != open_file ] || break
  # The next steps start from a fresh application with the file open.
  echo "user_roads: restarting tomewise.exe after the failure"
  stop_app
  step_start >/dev/null && step_open_file >/dev/null || { echo "user_roads: the restart failed"; break; }
done
if [ -n "$failed" ]; then
  echo "user_roads: failed:$failed (see $build/failed.png and $build/windows.txt)"
  exit 1
fi
echo "user_roads: all steps passed"
