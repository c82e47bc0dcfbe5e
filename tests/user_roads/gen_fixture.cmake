# Writes the help project of the user-roads test:
#   cmake -DOUT=<folder> [-DFILLERS=<n>] [-DPARAGRAPHS=<n>] [-DRULES=<n>] -P gen_fixture.cmake
# "Colours" holds a red, a blue and a green page and an entry without a
# page of its own, which holds the green page once more (an entry without a
# page opens none, even with pages below it); "What’s new" is a name beyond
# ASCII in a contents file in UTF-8 that declares no charset; each colour page is a block of its colour over the left 60 % of the
# page (white beyond), so that the screen shows both which page is in the
# view and whether it was laid out at the view's width; the blue page's
# block is a link to the green page. "Filler pages" holds
# long pages of text, so that a conversion lasts long enough to be
# cancelled. <OUT>/roads.hhp compiles into <OUT>/roads.chm.
if(NOT OUT)
  message(FATAL_ERROR "gen_fixture.cmake: OUT is required")
endif()
if(NOT FILLERS)
  set(FILLERS 400)
endif()
if(NOT PARAGRAPHS)
  set(PARAGRAPHS 100)
endif()
if(NOT RULES)
  set(RULES 5000)
endif()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/filler)

file(WRITE ${OUT}/index.htm
"<html><head><title>Colours</title></head>
<body style=\"margin:0; background-color:#ffffff\">
<h1>Colours</h1><p>A red, a blue and a green page.</p>
</body></html>
")
foreach(colour red blue green)
  if(colour STREQUAL "red")
    set(rgb "#ff0000")
  elseif(colour STREQUAL "blue")
    set(rgb "#0000ff")
  else()
    set(rgb "#00ff00")
  endif()
  if(colour STREQUAL "blue")
    set(block "<a href=\"green.htm\" style=\"display:block; width:60%; height:1600px; background-color:${rgb}\">&nbsp;</a>")
  else()
    set(block "<div style=\"width:60%; height:1600px; background-color:${rgb}\">&nbsp;</div>")
  endif()
  file(WRITE ${OUT}/${colour}.htm
"<html><head><title>${colour} page</title></head>
<body style=\"margin:0; background-color:#ffffff\">
${block}
</body></html>
")
endforeach()

# "Search page" is a form whose button, in magenta, fills the left 60 % of
# the page as the colour blocks do: the view shows it only when it draws
# form controls.
file(WRITE ${OUT}/search.htm
"<html><head><title>Search page</title></head>
<body style=\"margin:0; background-color:#ffffff\">
<form action=\"search.htm\"><input type=\"submit\" value=\"Go\" style=\"display:block; width:60%; height:1600px; border:0; padding:0; background-color:#ff00ff\"></form>
</body></html>
")

# The filler pages share a style sheet of many rules that apply to any
# element below an element with some attribute: every element of a page is
# matched against all of them, up through all of its ancestors (an
# attribute, unlike a class, lets no rule be passed over for want of it
# among them), which is what makes the conversion of a few hundred pages
# last long enough to be cancelled (the text alone converts in a blink).
set(rules "")
foreach(i RANGE 1 ${RULES})
  math(EXPR m "${i} % 3")
  string(APPEND rules "[data-k${i}] * { margin-left: ${m}px }\n")
endforeach()
file(WRITE ${OUT}/filler/filler.css "${rules}")
set(sentence "The converter reads every page of the help file in the order of its contents, and each page here is long enough to take a moment.")
set(paragraphs "")
foreach(i RANGE 1 ${PARAGRAPHS})
  string(APPEND paragraphs "<div><div><div><div><p>${sentence} <span>(${i})</span></p></div></div></div></div>\n")
endforeach()
set(files "index.htm\nred.htm\nblue.htm\ngreen.htm\nsearch.htm\nfiller/filler.css\n")
set(toc_fillers "")
foreach(n RANGE 1 ${FILLERS})
  file(WRITE ${OUT}/filler/page${n}.htm
    "<html><head><title>Filler ${n}</title><link rel=\"stylesheet\" href=\"filler.css\"></head><body>\n<h1>Filler ${n}</h1>\n${paragraphs}</body></html>\n")
  string(APPEND files "filler/page${n}.htm\n")
  string(APPEND toc_fillers
    "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Filler ${n}\"><param name=\"Local\" value=\"filler/page${n}.htm\"></OBJECT>\n")
endforeach()

file(WRITE ${OUT}/toc.hhc
"<HTML><HEAD></HEAD><BODY>
<UL>
<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Colours\"><param name=\"Local\" value=\"index.htm\"></OBJECT>
<UL>
<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Red page\"><param name=\"Local\" value=\"red.htm\"></OBJECT>
<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"No page\"></OBJECT>
<UL>
<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Green below\"><param name=\"Local\" value=\"green.htm\"></OBJECT>
</UL>
<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Blue page\"><param name=\"Local\" value=\"blue.htm\"></OBJECT>
<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Green page\"><param name=\"Local\" value=\"green.htm\"></OBJECT>
<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Search page\"><param name=\"Local\" value=\"search.htm\"></OBJECT>
</UL>
<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"What’s new\"><param name=\"Local\" value=\"index.htm\"></OBJECT>
<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Filler pages\"><param name=\"Local\" value=\"filler/page1.htm\"></OBJECT>
<UL>
${toc_fillers}</UL>
</UL>
</BODY></HTML>
")

file(WRITE ${OUT}/roads.hhp
"[OPTIONS]
Compatibility=1.1 or later
Compiled file=roads.chm
Contents file=toc.hhc
Default topic=index.htm
Display compile progress=No
Language=0x409 English (United States)
Title=Roads fixture

[FILES]
toc.hhc
${files}")
