#!/usr/bin/env bash
# The first stage of the build with a profile (cmake/Profile.cmake calls it
# while configuring): builds an instrumented tomewise-bench in
# <build>/profile-gen and converts the training help files with it under
# Wine, which writes the counts to <build>/profile-gen/data; "complete" there
# marks them whole. Its output goes to <build>/profile-gen/log; it prints one
# line, what came of it. Usage: cmake/profile.sh <source> <build> [<build type> [<compiler launcher>]]
set -uo pipefail
src=$1 build=$2 type=${3:-RelWithDebInfo} launcher=${4:-}
gen="$build/profile-gen" data="$build/profile-gen/data"
mkdir -p "$gen"
exec 3>&1 >"$gen/log" 2>&1
give_up() {
  echo "profile.sh: $1" 
  touch "$gen/failed"
  echo "Profile: none ($1, see $gen/log); building without one" >&3
  exit 1
}
rm -rf "$data" "$gen/failed" "$gen/training"
launch=()
[ -n "$launcher" ] && launch=(-DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
cmake -S "$src" -B "$gen" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DTW_PROFILE=GENERATE \
      -DTW_PROFILE_DATA="$data" "${launch[@]}" || give_up "the instrumented stage did not configure"
cmake --build "$gen" -j"$(nproc)" --target tomewise-bench chm_fixture_basic chm_fixture_large \
  || give_up "the instrumented stage did not build"

# Training: the help files of the tests, and one of the layout tests' pages
# (every construct the layout knows: tables, floats, flex, grids, lists,
# images, fonts, page breaks), never the help files the speed is measured on.
mkdir -p "$gen/training/layout"
cp "$src"/tests/layout/fixtures/*.htm "$gen/training/layout/"
(
  cd "$gen/training/layout" || exit 1
  pages=$(ls *.htm)
  {
    printf '[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=layout.chm\nContents file=toc.hhc\n'
    printf 'Default topic=%s\nDisplay compile progress=No\nLanguage=0x409 English (United States)\nTitle=Layout\n\n[FILES]\n' "$(echo "$pages" | head -1)"
    echo "$pages"
  } > layout.hhp
  {
    printf '<HTML><BODY><UL>\n'
    for p in $pages; do
      printf '<LI> <OBJECT type="text/sitemap"><param name="Name" value="%s"><param name="Local" value="%s"></OBJECT>\n' "${p%.htm}" "$p"
    done
    printf '</UL></BODY></HTML>\n'
  } > toc.hhc
  chmcmd --no-html-scan layout.hhp
) || give_up "the layout training file did not compile"
bench="$gen/bin/tomewise-bench.exe"
# The build folder's Wine prefix and server serve both stages.
export TW_WINE_STATE="$build/wine-state"
cd "$gen/training" || give_up "no training folder"
n=0
for chm in "$gen/tests/chm/fixtures/basic/basic.chm" "$gen/tests/chm/fixtures/large/large.chm" \
           "$gen/training/layout/layout.chm"; do
  for threads in default 1; do
    n=$((n + 1))
    opts=(--reproducible); [ "$threads" = 1 ] && opts+=(--threads 1)
    "$src/cmake/wine-exec.sh" "$bench" "Z:$chm" "Z:$gen/training/out$n.pdf" "${opts[@]}" \
      || give_up "the training run on $(basename "$chm") failed"
  done
done
count=$(find "$data" -name '*.gcda' 2>/dev/null | wc -l)
[ "$count" -gt 0 ] || give_up "the training runs wrote no counts to $data"
touch "$data/complete"
echo "Profile: trained on $n runs, $count count files in $data" >&3
