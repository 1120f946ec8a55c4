# The page, one file: page.html with the version, the styles (page.css), the engine (ENGINE, the
# web face as one JavaScript file with its WebAssembly inside) and the script (page.js) put in.
#   cmake -DSOURCE=web/ -DENGINE=handicap.js -DVERSION=V -DOUTPUT=handicap.html [-DWEB=ON]
#         -P make_page.cmake
# With WEB, the page of the web folder: it names its manifest (manifest.webmanifest), and its
# service worker (sw.js) keeps it for offline use.
cmake_minimum_required(VERSION 3.20)
file(READ ${SOURCE}/page.html page)
file(READ ${SOURCE}/page.css style)
file(READ ${SOURCE}/page.js script)
file(READ ${ENGINE} engine)
foreach(part engine script)
  string(FIND "${${part}}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "make_page.cmake: the ${part} holds \"</script\", which would end its element")
  endif()
endforeach()
set(head "")
if(WEB)
  set(head "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n<link rel=\"icon\" href=\"icon.svg\">")
endif()
string(REPLACE "@HEAD@" "${head}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@STYLE@" "${style}" page "${page}")
string(REPLACE "@SCRIPT@" "${script}" page "${page}")
string(REPLACE "@ENGINE@" "${engine}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
