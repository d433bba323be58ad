# cmake -DFRAMEWORK_IDS=FrameworkIds.h -DRESOURCE_IDS=resource.h -DOUTPUT=ids.sh -P ResourceIds.cmake
# Writes NAME=NUMBER, one a line, for every "#define NAME NUMBER" of the two headers, for shell
# scripts to source. Other macros (IDC_STATIC's "(-1)", include guards) are left out.
set(text "# The program's resource numbers, written from framework/FrameworkIds.h and res/resource.h\n")
string(APPEND text "# by the build (scripts/lib/ResourceIds.cmake): edit the headers, not this file.\n")
foreach(header ${FRAMEWORK_IDS} ${RESOURCE_IDS})
  # One element per line, but a line is split again at each ';' of its comment: only the part
  # that starts with the #define can match.
  file(STRINGS ${header} lines REGEX "^#define +[A-Z_][A-Z0-9_]* +[0-9]+")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#define +([A-Z_][A-Z0-9_]*) +([0-9]+)")
      string(APPEND text "${CMAKE_MATCH_1}=${CMAKE_MATCH_2}\n")
    endif()
  endforeach()
endforeach()
file(WRITE ${OUTPUT} "${text}")
