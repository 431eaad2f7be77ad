# Finds nothing of one program in libraries meant for any program: reads each library's symbols (the
# names it defines and the names it needs: a call into the program is a name it needs) and the texts of
# its code and data, its debugging information left out (it names source paths, not behaviour).
#   cmake -DBIBLIOTECAS="<library;...>" -DMARCAS="<text;...>" -DNM=<nm> -DOBJCOPY=<objcopy>
#         -DSTRINGS=<strings> -DTEMPORARIO=<folder> -P vestigios.cmake
# Fails naming each library, the text found and the line it was found in. The texts are compared
# exactly, case included.
cmake_minimum_required(VERSION 3.25)

file(MAKE_DIRECTORY "${TEMPORARIO}")
set(achados)
foreach(biblioteca ${BIBLIOTECAS})
  get_filename_component(nome "${biblioteca}" NAME)
  set(copia "${TEMPORARIO}/${nome}")
  execute_process(COMMAND "${OBJCOPY}" --strip-debug "${biblioteca}" "${copia}" RESULT_VARIABLE falha)
  if(falha)
    message(FATAL_ERROR "${OBJCOPY} could not read ${biblioteca}")
  endif()
  execute_process(COMMAND "${NM}" "${copia}" OUTPUT_VARIABLE simbolos RESULT_VARIABLE falha ERROR_QUIET)
  if(falha)
    message(FATAL_ERROR "${NM} could not read ${biblioteca}")
  endif()
  execute_process(COMMAND "${STRINGS}" -a "${copia}" OUTPUT_VARIABLE textos RESULT_VARIABLE falha)
  if(falha)
    message(FATAL_ERROR "${STRINGS} could not read ${biblioteca}")
  endif()
  file(REMOVE "${copia}")
  set(tudo "${simbolos}\n${textos}")
  foreach(marca ${MARCAS})
    string(FIND "${tudo}" "${marca}" onde)
    if(NOT onde EQUAL -1)
      # What surrounds it, to say where.
      math(EXPR antes "${onde} - 60")
      if(antes LESS 0)
        set(antes 0)
      endif()
      string(SUBSTRING "${tudo}" ${antes} 140 redor)
      string(REGEX REPLACE "[][;\\\n]+" " " redor "${redor}")
      list(APPEND achados "${nome}: \"${marca}\" near ${redor}")
    endif()
  endforeach()
endforeach()

if(achados)
  list(REMOVE_DUPLICATES achados)
  list(JOIN achados "\n  " texto)
  message(FATAL_ERROR "The libraries hold traces of the program:\n  ${texto}")
endif()
list(LENGTH BIBLIOTECAS quantidade)
message(STATUS "${quantidade} libraries hold nothing of the program")
