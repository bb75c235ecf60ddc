# amvo_compile_alone(<file>...)
#   Files of the current folder's library that are compiled on their own in
#   a unity build: each defines a name local to its file (a constant, a
#   helper) that another file of the library defines too, and two such
#   definitions in one batch do not compile.
function(amvo_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
