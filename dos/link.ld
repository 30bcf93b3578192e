/* The 32-bit image of a DOS program: linked at 0 and moved by the stub,
   which applies the absolute addresses that mkexe.py lists. One block:
   code, read-only data, constructors and data, then the bss, which the
   stub zeroes. */
ENTRY(_start)
SECTIONS
{
  . = 0;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    PROVIDE_HIDDEN(__init_array_start = .);
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
    KEEP(*(.init_array .ctors))
    PROVIDE_HIDDEN(__init_array_end = .);
  }
  .data : { *(.data .data.*) }
  .bss : {
    *(.bss .bss.* COMMON)
    . = ALIGN(16);
  }
  /DISCARD/ : { *(.eh_frame* .note* .comment .fini_array* .dtors*) }
}
