#!/usr/bin/env python3
"""Makes a DOS EXE of a 32-bit program: the real-mode stub, then the
program's image, linked at address 0, and the list of its 32-bit absolute
addresses, which the stub moves to wherever the image lands.

    mkexe.py STUB.BIN PROGRAM.ELF OUT.EXE

The ELF must be linked with --emit-relocs, so that every absolute address
in it is still known, and start at 0 with its entry.
"""
import struct
import sys

TRANSFER_RESERVE = 16 * 1024  # twice the transfer area, so one half avoids a 64 KB boundary
PT_LOAD, SHT_SYMTAB, SHT_REL, SHF_ALLOC, STT_FUNC = 1, 2, 9, 2, 2
ENDBR32 = b"\xf3\x0f\x1e\xfb"
SHN_UNDEF, SHN_ABS = 0, 0xFFF1
R_386_NONE, R_386_32, R_386_PC32, R_386_PLT32 = 0, 1, 2, 4


def fail(message):
    sys.exit(f"mkexe: {message}")


def read_elf(path):
    data = open(path, "rb").read()
    if data[:4] != b"\x7fELF" or data[4] != 1 or data[5] != 1:
        fail(f"{path}: not a 32-bit little-endian ELF file")
    (e_type, e_machine, _, e_entry, e_phoff, e_shoff, _, _, e_phentsize, e_phnum,
     e_shentsize, e_shnum, _) = struct.unpack_from("<HHIIIIIHHHHHH", data, 16)
    if e_machine != 3:
        fail(f"{path}: not an i386 program")
    if e_entry != 0:
        fail(f"{path}: the entry is at {e_entry:#x}, not at 0")

    # The loadable segments, as one image from 0, and the bss after it.
    image = bytearray()
    end = 0
    for i in range(e_phnum):
        p_type, p_offset, p_vaddr, _, p_filesz, p_memsz, _, _ = struct.unpack_from(
            "<IIIIIIII", data, e_phoff + i * e_phentsize)
        if p_type != PT_LOAD or p_memsz == 0:
            continue
        if p_vaddr < len(image):
            fail(f"{path}: segments overlap")
        image += bytes(p_vaddr - len(image))
        image += data[p_offset:p_offset + p_filesz]
        end = max(end, p_vaddr + p_memsz)
        if p_filesz < p_memsz and p_vaddr + p_memsz != end:
            fail(f"{path}: zero-filled memory before the last segment")
    bss = end - len(image)

    sections = [struct.unpack_from("<IIIIIIIIII", data, e_shoff + i * e_shentsize)
                for i in range(e_shnum)]
    fixups = []
    for name, sh_type, _, _, sh_offset, sh_size, sh_link, sh_info, _, sh_entsize in sections:
        if sh_type != SHT_REL or not sections[sh_info][2] & SHF_ALLOC:
            continue
        symtab = sections[sh_link]
        for off in range(sh_offset, sh_offset + sh_size, sh_entsize or 8):
            r_offset, r_info = struct.unpack_from("<II", data, off)
            r_type, r_sym = r_info & 0xFF, r_info >> 8
            st_shndx = struct.unpack_from("<H", data, symtab[4] + r_sym * 16 + 14)[0]
            # An undefined weak symbol stays 0, an absolute one where it is.
            moves = st_shndx not in (SHN_UNDEF, SHN_ABS)
            if r_type == R_386_32:
                if moves:
                    fixups.append(r_offset)
            elif r_type in (R_386_PC32, R_386_PLT32):
                # A call of an undefined weak function is never made.
                if st_shndx == SHN_ABS:
                    fail(f"{path}: a relative reference to a fixed address at {r_offset:#x}")
            elif r_type != R_386_NONE:
                fail(f"{path}: relocation type {r_type} at {r_offset:#x} (is it compiled with -fno-pic?)")
    # Debian's 32-bit libgcc starts some functions with ENDBR32, a hint
    # that processors before its time do not know (DOSBox's raises #UD).
    image = bytearray(image)
    for name, sh_type, _, _, sh_offset, sh_size, _, _, _, sh_entsize in sections:
        if sh_type != SHT_SYMTAB:
            continue
        for off in range(sh_offset, sh_offset + sh_size, sh_entsize or 16):
            _, st_value, _, st_info, _, st_shndx = struct.unpack_from("<IIIBBH", data, off)
            if (st_info & 0xF) == STT_FUNC and st_shndx not in (SHN_UNDEF, SHN_ABS) \
                    and image[st_value:st_value + 4] == ENDBR32:
                image[st_value:st_value + 4] = b"\x90" * 4  # NOP
    for f in fixups:
        if f + 4 > len(image):
            fail(f"{path}: an address to fix outside the image at {f:#x}")
    return bytes(image), bss, sorted(set(fixups))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    stub_path, elf_path, out_path = sys.argv[1:]
    stub = open(stub_path, "rb").read()
    if len(stub) % 16:
        fail("the stub does not end on a paragraph")
    image, bss, fixups = read_elf(elf_path)
    payload = struct.pack("<4sIII", b"HGLX", len(image), bss, len(fixups)) + image
    payload += struct.pack(f"<{len(fixups)}I", *fixups)
    module = stub + payload
    module += bytes(-len(module) % 16)

    header_paragraphs = 2
    size = header_paragraphs * 16 + len(module)
    if len(module) > 0x90000:
        fail(f"{elf_path}: {len(module)} bytes do not fit in conventional memory")
    # The stub's start and stack: CS:IP = 0:0, SS:SP = 0:stack_top, where
    # stack_top is just below the payload (see stub.asm).
    stack_top = len(stub)
    header = struct.pack(
        "<2sHHHHHHHHHHHHH",
        b"MZ",
        size % 512,                 # bytes in the last 512-byte page
        (size + 511) // 512,        # pages in the file
        0,                          # relocation items: none, the stub uses CS
        header_paragraphs,          # header size in paragraphs
        TRANSFER_RESERVE // 16,     # paragraphs needed beyond the load image
        0xFFFF,                     # paragraphs wanted: all
        0,                          # SS, relative to the load segment
        stack_top & 0xFFF0 if stack_top <= 0xFFF0 else 0xFFF0,  # SP
        0,                          # checksum
        0,                          # IP
        0,                          # CS
        0x1C,                       # offset of the relocation table
        0)                          # overlay number
    header += bytes(header_paragraphs * 16 - len(header))
    with open(out_path, "wb") as out:
        out.write(header + module)


main()
