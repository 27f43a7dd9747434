# quelltruhe_warnings(TARGET)
# The warnings of our own targets. -Wconversion -Wsign-conversion come on where the variable
# QUELLTRUHE_CONVERSION_WARNINGS is on: everywhere but the folders that turn it off before they
# are added, since their code still narrows or changes signs silently.
set(QUELLTRUHE_CONVERSION_WARNINGS ON)

function(quelltruhe_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast)
  if(QUELLTRUHE_CONVERSION_WARNINGS)
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
  endif()
  if(QUELLTRUHE_SANITIZE)
    # The sanitizers' instrumentation makes g++ 12 see uninitialised reads inside the standard
    # library (std::function in std::regex) that the plain build, which keeps the warning, does not.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(QUELLTRUHE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
