// Compiles nothing of its own: the target only carries the precompiled headers.
