# The command-line checker's own logic lives in its library (tools/pelimocheck).
set(extra_libs pelimocheck_lib)
