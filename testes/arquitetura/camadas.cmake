# Checks that the engine's modules depend one way, from the build's module graph and the include lines.
#   cmake -DRAIZ=<source root> -DGRAFO=<graph file> -DACIMA="<folders above every module>"
#         -DTESTES="<test folders, from the root>" -P camadas.cmake
# The graph file has one "module:dependency;dependency" line per module, from the ground up. Fails when:
#   - a module links a module that is not below it (listed later, or itself): a cycle;
#   - a module includes a header of a module it does not link;
#   - any folder includes another folder's internal header (*_interno.h);
#   - a test file (.cpp or .h, at any depth of a test folder) includes an internal header other than its
#     own module's: under <test folder>/<m>/, where <m> is a module or a folder above them, only m's
#     internal headers; anywhere else in a test folder, none. Tests of one module see the others as the
#     game does, so a module can change its insides without breaking them.
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${GRAFO}" linhas)
set(abaixo)
set(falhas)
foreach(linha ${linhas})
  string(REPLACE ":" ";" partes "${linha}")
  list(POP_FRONT partes modulo)
  string(REPLACE "," ";" dependencias "${partes}")
  foreach(dependencia ${dependencias})
    if(NOT dependencia IN_LIST abaixo)
      list(APPEND falhas "${modulo} links ${dependencia}, which is not below it")
    endif()
  endforeach()
  set(ligados_${modulo} ${dependencias})
  list(APPEND abaixo ${modulo})
endforeach()
set(modulos ${abaixo})

# Every include of a project header in a folder's sources.
function(inclusoes pasta saida)
  file(GLOB fontes "${RAIZ}/${pasta}/*.cpp" "${RAIZ}/${pasta}/*.h")
  set(achadas)
  foreach(fonte ${fontes})
    file(STRINGS "${fonte}" linhas REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+\"")
    foreach(linha ${linhas})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" cabecalho "${linha}")
      get_filename_component(nome "${fonte}" NAME)
      list(APPEND achadas "${nome}|${cabecalho}")
    endforeach()
  endforeach()
  set(${saida} ${achadas} PARENT_SCOPE)
endfunction()

foreach(pasta ${modulos} ${ACIMA})
  inclusoes(${pasta} achadas)
  foreach(achada ${achadas})
    string(REPLACE "|" ";" achada "${achada}")
    list(GET achada 0 fonte)
    list(GET achada 1 cabecalho)
    string(REGEX MATCH "^[^/]+" dono "${cabecalho}")
    if(dono STREQUAL pasta OR NOT IS_DIRECTORY "${RAIZ}/${dono}")
      continue()
    endif()
    if(cabecalho MATCHES "_interno\\.h$")
      list(APPEND falhas "${pasta}/${fonte} includes ${cabecalho}, internal to ${dono}")
    elseif(pasta IN_LIST modulos AND NOT dono IN_LIST ligados_${pasta})
      list(APPEND falhas "${pasta}/${fonte} includes ${cabecalho}, but ${pasta} does not link ${dono}")
    endif()
  endforeach()
endforeach()

foreach(testes ${TESTES})
  file(GLOB_RECURSE fontes "${RAIZ}/${testes}/*.cpp" "${RAIZ}/${testes}/*.h")
  foreach(fonte ${fontes})
    file(RELATIVE_PATH relativo "${RAIZ}/${testes}" "${fonte}")
    # The module whose tests these are: the first folder under the test folder, when it names one.
    set(proprio)
    if(relativo MATCHES "/")
      string(REGEX MATCH "^[^/]+" primeira "${relativo}")
      if(primeira IN_LIST modulos OR primeira IN_LIST ACIMA)
        set(proprio ${primeira})
      endif()
    endif()
    file(STRINGS "${fonte}" linhas REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+_interno\\.h\"")
    foreach(linha ${linhas})
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" cabecalho "${linha}")
      string(REGEX MATCH "^[^/]+" dono "${cabecalho}")
      if(dono STREQUAL proprio OR NOT cabecalho MATCHES "/" OR NOT IS_DIRECTORY "${RAIZ}/${dono}")
        continue()
      endif()
      list(APPEND falhas "${testes}/${relativo} includes ${cabecalho}, internal to ${dono}")
    endforeach()
  endforeach()
endforeach()

if(falhas)
  list(JOIN falhas "\n  " texto)
  message(FATAL_ERROR "The modules do not depend one way:\n  ${texto}")
endif()
list(LENGTH modulos quantidade)
message(STATUS "${quantidade} modules depend one way")
