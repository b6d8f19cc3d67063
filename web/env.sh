# Sourced by the web scripts: what Debian's Emscripten needs of the
# environment when Node is newer than the one it was packaged with.
# Its optimiser finds its JavaScript modules (acorn) in Debian's folder.
export NODE_PATH=/usr/share/nodejs
# Emscripten's output takes a global fetch to mean a browser and then fails
# to read its .wasm file in Node.
node_run=(node --no-experimental-fetch)
# Emscripten's commands are Python scripts: Debian's own Python starts them
# without any version manager's shims in between, which costs seconds a file.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
