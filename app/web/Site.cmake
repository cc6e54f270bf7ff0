# Lays out the page's folder beside the built module (cmake -P): SITE, PAGE (the page's sources),
# SERVER (the built-in launch's server folder). Copies are new files, so the server's compressed
# copies (FILE.gz, made when older than FILE) follow.
foreach(f index.html page.js manifest.webmanifest)
  file(COPY_FILE ${PAGE}/${f} ${SITE}/${f} ONLY_IF_DIFFERENT)
endforeach()

# What the maker's servers answer in the built-in launch, at hosts/HOST/PATH (OriginMap's mapping).
file(READ ${SERVER}/DefaultLaunch.json launch)
file(REMOVE_RECURSE ${SITE}/hosts)
string(JSON routes LENGTH "${launch}" http)
math(EXPR last "${routes} - 1")
foreach(i RANGE ${last})
  string(JSON url GET "${launch}" http ${i} url)
  if(NOT url MATCHES "^https?://([A-Za-z0-9.-]+)(:[0-9]+)?(/[^?#]*)?")
    message(FATAL_ERROR "DefaultLaunch.json: no host in ${url}")
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" host)
  set(path "${host}${CMAKE_MATCH_3}")
  # A folder's address (a bare host, a final "/") is answered by its index.
  if(path MATCHES "/$")
    string(APPEND path "index.html")
  elseif(NOT path MATCHES "/")
    string(APPEND path "/index.html")
  endif()
  string(JSON file ERROR_VARIABLE no_file GET "${launch}" http ${i} file)
  if(no_file)
    string(JSON body GET "${launch}" http ${i} body)
    file(WRITE ${SITE}/hosts/${path} "${body}")
  else()
    configure_file(${SERVER}/${file} ${SITE}/hosts/${path} COPYONLY)
  endif()
endforeach()

# The icons, drawn by ImageMagick: a target's rings on the game's dark ground.
foreach(size 192 512)
  set(icon ${SITE}/icon-${size}.png)
  if(NOT EXISTS ${icon} OR ${CMAKE_CURRENT_LIST_FILE} IS_NEWER_THAN ${icon})
    math(EXPR c "${size} / 2")
    # "circle X,Y X,EDGE": the centre and a point of the rim, EDGE = centre less the radius.
    math(EXPR r1 "${c} - ${size} * 40 / 100")
    math(EXPR r2 "${c} - ${size} * 28 / 100")
    math(EXPR r3 "${c} - ${size} * 16 / 100")
    math(EXPR r4 "${c} - ${size} * 6 / 100")
    execute_process(COMMAND convert -size ${size}x${size} "xc:#181c24" -fill "#e8e8e8" -draw "circle ${c},${c} ${c},${r1}"
                            -fill "#d23c3c" -draw "circle ${c},${c} ${c},${r2}" -fill "#e8e8e8" -draw "circle ${c},${c} ${c},${r3}"
                            -fill "#d23c3c" -draw "circle ${c},${c} ${c},${r4}" -strip PNG32:${icon}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "could not draw ${icon} (ImageMagick's convert)")
    endif()
  endif()
endforeach()

# The service worker, versioned by what it caches.
set(files index.html page.js qel-web.js qel-web.wasm qel-web.data manifest.webmanifest icon-192.png icon-512.png)
set(version "")
foreach(f IN LISTS files)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND version ${h})
endforeach()
string(SHA256 version "${version}")
string(SUBSTRING ${version} 0 16 VERSION)
list(TRANSFORM files PREPEND "\"")
list(TRANSFORM files APPEND "\"")
list(JOIN files ", " FILES)
set(FILES "\"./\", ${FILES}")
configure_file(${PAGE}/sw.js.in ${SITE}/sw.js @ONLY)
