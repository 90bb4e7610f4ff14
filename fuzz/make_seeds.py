"""Writes the hostile seeds of the mesh fuzzer: chunks nested past any real mesh, and a chunk claiming more bytes than the file holds."""
import struct
import sys
from pathlib import Path

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)

levels = 1000
nested = b"".join(struct.pack("<HI", 0x4D4D, 6 * (levels - level)) for level in range(levels))
(out / "nested.3ds").write_bytes(nested)

# A main chunk and an editor chunk claiming 256 MiB around a vertex list of one vertex.
vertex_list = struct.pack("<HIH3f", 0x4110, 6 + 2 + 12, 1, 1.0, 2.0, 3.0)
(out / "oversized-chunk.3ds").write_bytes(
    struct.pack("<HI", 0x4D4D, 256 << 20) + struct.pack("<HI", 0x3D3D, 256 << 20) + vertex_list)
