#!/usr/bin/env bash
# tomewise-bench under CTest, its exit code and its output file checked:
#   bench_smoke.sh convert   <wine-exec.sh> <tomewise-bench.exe> <file.chm> <out.pdf>
#     exit code 0, "toc_entries=5 pdf_pages=<n>" with n > 0, the PDF written;
#   bench_smoke.sh not-a-chm <wine-exec.sh> <tomewise-bench.exe> <file> <out.pdf>
#     exit code 1, "the CHM could not be extracted", no PDF left.
set -u
mode=$1 runner=$2 exe=$3 input=$4 pdf=$5
rm -f "$pdf"
run() { out=$("$runner" "$exe" "Z:$input" "Z:$pdf" 2>&1); rc=$?; }
run
# tomewise-bench prints a line on every road it ends by. A run that printed
# nothing at all and failed was not the program's: Wine did not start it
# (seen once in a whole-suite run, not since in hundreds of runs). It runs
# once more, with Wine's own errors shown, and that run is the one judged.
if [ -z "$out" ] && [ "$rc" -ne 0 ]; then
  echo "bench_smoke: the run printed nothing and ended with exit code $rc; once more, with Wine's errors shown"
  WINEDEBUG=err+all run
fi
echo "$out"
fail() { echo "bench_smoke: $*" >&2; exit 1; }
case "$mode" in
  convert)
    [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
    echo "$out" | grep -Eq 'toc_entries=5 pdf_pages=[1-9]' || fail "no 'toc_entries=5 pdf_pages=<n>' line"
    [ -s "$pdf" ] || fail "no PDF at $pdf"
    head -c 5 "$pdf" | grep -q '%PDF-' || fail "$pdf is not a PDF"
    ;;
  not-a-chm)
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
    echo "$out" | grep -q 'the CHM could not be extracted' || fail "no 'the CHM could not be extracted' message"
    [ ! -e "$pdf" ] || fail "a PDF was left at $pdf"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "bench_smoke: $mode ok"
