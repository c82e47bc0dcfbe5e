#!/usr/bin/python3
# The figures of bench/fidelity --screen for one width: the page view's
# layout of each sample page (engine/<width>/<n>.boxes, the box tree of
# fidelity_render.exe screen) against Chromium's (chromium/<width>/<n>.json,
# measured in the page by the script that bench/fidelity puts in).
#
#   fidelity-screen.py <out-folder> <width>
#
# Prints one line a page:
#   <n> <page> left=E/C right=E/C heads=M/N head_off=D scroll=E/C misses=...
# left, right: the main text column's edges in px, engine / Chromium (the
# medians of the left and right edges of the page's paragraphs, else of its
# definitions (dd), else of its table cells, as Chromium has them; "-" for a
# page with none); heads: the headings found in
# both (by their text) of Chromium's; head_off: the largest distance between
# a heading's top in both, in % of Chromium's page height; scroll: the width
# the view scrolls over, engine / Chromium; misses: the goals missed (left,
# right: more than 5 % of the width apart; heads: a heading more than 5 % of
# the page's height apart, or a heading the engine does not show; scroll:
# the engine scrolls sideways where Chromium does not). Then the summary:
#   width=W pages=N left_ok= right_ok= heads_ok= scroll_ok= all_ok=
#   medians left_off=% right_off=% head_off=%
# and writes png/<width>/<n>.png: the engine's view (left) beside
# Chromium's (right), the top 2400 px at most of each.
import json
import os
import re
import statistics
import sys

from PIL import Image

GOAL = 0.05
BOX = re.compile(r'^( *)(\w+)(?: (\S+))? (-?[\d.e+-]+),(-?[\d.e+-]+) ([\d.e+-]+)x([\d.e+-]+)$')
LINE = re.compile(r'^( *)line (-?[\d.e+-]+),(-?[\d.e+-]+) [\d.e+-]+x[\d.e+-]+ "(.*)"$')


def norm(text):
    # the heading's words without spaces and marks (Sphinx's pilcrow links)
    return ''.join(c for c in text if c.isalnum())[:40]


def engine_boxes(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        lines = f.read().split('\n')
    size = lines[0].split()
    width, height, scroll = float(size[1]), float(size[2]), float(size[3])
    boxes = {'p': [], 'dd': [], 'td': []}
    headings = []
    open_heads = []  # [depth, record] of headings whose lines are being read
    for raw in lines[1:]:
        m = LINE.match(raw)
        if m:
            depth = len(m.group(1)) // 2
            for d, rec in open_heads:
                if depth > d:  # (without the marks of atomic boxes in the line)
                    rec[2] += re.sub(r'\[(block|image|table|cell|row|rowgroup|lines|marker)\]', '', m.group(4))
            continue
        m = BOX.match(raw)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        open_heads = [(d, r) for d, r in open_heads if depth > d]
        tag = m.group(3) or ''
        x, y, w, h = (float(m.group(i)) for i in range(4, 8))
        if tag in boxes:
            boxes[tag].append((x, w))
        elif re.fullmatch(r'h[1-6]', tag):
            rec = [tag, y, '']
            headings.append(rec)
            open_heads.append((depth, rec))
    return width, height, scroll, boxes, headings


def column(boxes):
    if not boxes:
        return None
    return statistics.median(x for x, _ in boxes), statistics.median(x + w for x, w in boxes)


def side_by_side(engine_png, chromium_png, out_png):
    try:
        e = Image.open(engine_png).convert('RGB')
    except OSError:
        e = None
    try:
        c = Image.open(chromium_png).convert('RGB')
    except OSError:
        c = None
    if not e and not c:
        return
    w1, h1 = e.size if e else (0, 0)
    w2, h2 = c.size if c else (0, 0)
    gap = 12
    out = Image.new('RGB', (w1 + gap + w2, min(2400, max(h1, h2, 1))), (128, 128, 128))
    if e:
        out.paste(e, (0, 0))
    if c:
        out.paste(c, (w1 + gap, 0))
    out.save(out_png)


def main():
    out, width = sys.argv[1], sys.argv[2]
    with open(os.path.join(out, 'sample.txt'), encoding='utf-8') as f:
        sample = [l.rstrip('\n') for l in f if l.strip()]
    ok = {'left': 0, 'right': 0, 'heads': 0, 'scroll': 0, 'all': 0}
    offs = {'left': [], 'right': [], 'head': []}
    counted = 0
    for n, page in enumerate(sample, 1):
        base_e = os.path.join(out, 'engine', width, str(n))
        base_c = os.path.join(out, 'chromium', width, str(n))
        side_by_side(base_e + '.bmp', base_c + '.png', os.path.join(out, 'png', width, '%d.png' % n))
        try:
            W, H, scroll_e, be, he = engine_boxes(base_e + '.boxes')
            with open(base_c + '.json', encoding='utf-8') as f:
                c = json.load(f)
        except (OSError, ValueError, IndexError):
            print('%d %s not measured' % (n, page))
            continue
        counted += 1
        W = float(c['width']) or W
        Hc = max(1.0, float(c['height']))
        # the first kind of box Chromium shows, in both
        kind, key = next(((k, j) for k, j in (('p', 'paragraphs'), ('dd', 'terms'), ('td', 'cells')) if c[j]),
                         ('p', 'paragraphs'))
        col_c = column([(b[1], b[3]) for b in c[key]])
        col_e = column(be[kind])
        misses = []
        fields = []
        for k, i in (('left', 0), ('right', 1)):
            if col_c and col_e:
                off = abs(col_e[i] - col_c[i]) / W
                offs[k].append(off)
                fields.append('%s=%.0f/%.0f' % (k, col_e[i], col_c[i]))
                if off > GOAL:
                    misses.append(k)
            elif col_c or col_e:
                fields.append('%s=%s/%s' % (k, '%.0f' % col_e[i] if col_e else '-', '%.0f' % col_c[i] if col_c else '-'))
                misses.append(k)
            else:
                fields.append('%s=-/-' % k)
        # headings matched by their text, in order
        used = [False] * len(he)
        found, worst = 0, 0.0
        heads_c = [h for h in c['headings'] if norm(h[5])]
        for h in heads_c:
            key = norm(h[5])
            for j, rec in enumerate(he):
                if not used[j] and norm(rec[2]) == key:
                    used[j] = True
                    found += 1
                    worst = max(worst, abs(rec[1] - h[2]) / Hc)
                    break
        if heads_c:
            offs['head'].append(worst)
        fields.append('heads=%d/%d head_off=%.1f%%' % (found, len(heads_c), worst * 100))
        if worst > GOAL or found < len(heads_c):
            misses.append('heads')
        scroll_c = float(c['scrollWidth'])
        fields.append('scroll=%.0f/%.0f' % (scroll_e, scroll_c))
        if scroll_e > W + 1 and scroll_c <= W + 1:
            misses.append('scroll')
        for k in ('left', 'right', 'heads', 'scroll'):
            ok[k] += k not in misses
        ok['all'] += not misses
        print('%d %s %s misses=%s' % (n, page, ' '.join(fields), ','.join(misses) or '-'))
    med = {k: ('%.1f%%' % (100 * statistics.median(v)) if v else '-') for k, v in offs.items()}
    print('width=%s pages=%d left_ok=%d right_ok=%d heads_ok=%d scroll_ok=%d all_ok=%d' %
          (width, counted, ok['left'], ok['right'], ok['heads'], ok['scroll'], ok['all']))
    print('medians left_off=%s right_off=%s head_off=%s' % (med['left'], med['right'], med['head']))


if __name__ == '__main__':
    main()
