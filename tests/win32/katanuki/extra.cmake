# The test calls Katanuki.dll through its import library and reads its version resource; the
# region builder inside it is also tested on its own.
set(extra_libs Katanuki pelimo_katanuki_region version)
