# The refused answer AMP.DAT left no file behind, and saving left no
# temporary file beside the data file.
[ ! -e AMP.DAT ] && [ ! -e AMP.DAT.DAT ] && [ "$(ls -A | grep -ci '\.dat')" = 1 ]
