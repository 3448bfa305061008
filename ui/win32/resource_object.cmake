# vantorel_resource_object(<var>): compiles resources/vantorel.rc with windres into an
# object file of the current binary directory and sets <var> to its path, for adding
# to an executable's sources. windres reads the .rc as code page 1251.
function(vantorel_resource_object out_var)
  set(dir ${CMAKE_SOURCE_DIR}/resources)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/vantorel_rc.o)
  set(inputs ${dir}/vantorel.rc ${dir}/resource_ids.h ${dir}/vantorel.ico
    ${dir}/skin.gif ${dir}/skinbg.gif ${dir}/skintm.gif)
  set(windres ${CMAKE_RC_COMPILER})
  if(NOT windres)
    find_program(windres NAMES i686-w64-mingw32-windres windres REQUIRED)
  endif()
  add_custom_command(OUTPUT ${object}
    COMMAND ${windres} --codepage=1251 -I ${dir} -O coff -i ${dir}/vantorel.rc -o ${object}
    DEPENDS ${inputs}
    COMMENT "Compiling vantorel.rc"
    VERBATIM)
  set(${out_var} ${object} PARENT_SCOPE)
endfunction()
