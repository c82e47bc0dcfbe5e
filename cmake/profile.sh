#!/usr/bin/env bash
# The first stage of the build with a profile (cmake/Profile.cmake calls it
# while configuring): builds an instrumented tomewise-bench in
# <build>/profile-gen and converts the training help files with it under
# Wine, which writes the counts (.gcda) beside the instrumented objects, and
# copies them to the same places in <build>, where the second stage reads
# them; <build>/profile-gen/complete marks them whole, or
# <build>/profile-gen/failed holds why there are none. Its output goes to
# <build>/profile-gen/log; it prints one line, what came of it. Usage:
#   cmake/profile.sh <source> <build> [<build type> [<compiler launcher>]]
set -uo pipefail
src=$1 build=$2 type=${3:-RelWithDebInfo} launcher=${4:-}
gen="$build/profile-gen"
mkdir -p "$gen"
exec 3>&1 >"$gen/log" 2>&1
give_up() {
  echo "profile.sh: $1"
  echo "$1" > "$gen/failed"
  exit 1
}
rm -f "$gen/complete" "$gen/failed"
rm -rf "$gen/training"
[ -d "$gen" ] && find "$gen" -name '*.gcda' -delete
launch=()
[ -n "$launcher" ] && launch=(-DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
cmake -S "$src" -B "$gen" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DTW_PROFILE=GENERATE \
      "${launch[@]}" || give_up "the instrumented stage did not configure"
cmake --build "$gen" -j"$(nproc)" --target tomewise-bench chm_fixture_basic chm_fixture_large \
  || give_up "the instrumented stage did not build"

# Training: the help files of the tests, one of the layout tests' pages
# (every construct the layout knows: tables, floats, flex, grids, lists,
# images, fonts, page breaks), and Sphinx's pages below; never the help
# files whose conversion speed is measured (bench/compare).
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
training=("$gen/tests/chm/fixtures/basic/basic.chm" "$gen/tests/chm/fixtures/large/large.chm"
          "$gen/training/layout/layout.chm")
# Real documentation: the API pages Sphinx makes of Debian's docutils
# (bench/corpus/build-sphinx-corpus), when Sphinx is installed
# (cmake/packages.txt); its long pages, style sheets and contents weigh the
# counts as real help files do.
said=""
if command -v sphinx-build >/dev/null && /usr/bin/python3 -c "import sphinxcontrib.htmlhelp" 2>/dev/null; then
  if sphinx=$(bash "$src/bench/corpus/build-sphinx-corpus" "$gen/training"); then
    training+=("$sphinx")
  else
    said=" (the Sphinx pages did not build, so without them)"
  fi
else
  said=" (no Sphinx, so without the Sphinx pages)"
fi
bench="$gen/bin/tomewise-bench.exe"
# The build folder's Wine prefix and server serve both stages.
export TW_WINE_STATE="$build/wine-state"
cd "$gen/training" || give_up "no training folder"
n=0
for chm in "${training[@]}"; do
  for threads in default 1; do
    n=$((n + 1))
    opts=(--reproducible); [ "$threads" = 1 ] && opts+=(--threads 1)
    "$src/cmake/wine-exec.sh" "$bench" "Z:$chm" "Z:$gen/training/out$n.pdf" "${opts[@]}" \
      || give_up "the training run on $(basename "$chm") failed"
  done
done
# The counts go beside the second stage's objects (the same paths below
# <build>). The counts of an earlier profile go first, and the objects built
# with them: Ninja does not see the counts change.
find "$build" -path "$gen" -prune -o \( -name '*.gcda' -o -name '*.obj' \) -exec rm -f {} +
cd "$gen" || give_up "no instrumented stage"
count=$(find . -path ./training -prune -o -name '*.gcda' -print | wc -l)
[ "$count" -gt 0 ] || give_up "the training runs wrote no counts"
find . -path ./training -prune -o -name '*.gcda' -print | while read -r f; do
  mkdir -p "$build/$(dirname "$f")" && cp "$f" "$build/$f"
done || give_up "the counts could not be copied"
touch "$gen/complete"
echo "Profile: trained on $n runs$said, $count count files" >&3
