; The real-mode start of every DOS program of hgl, and its way back to the
; BIOS and DOS while it runs.
;
; DOS loads the EXE (the header is written by mkexe.py) with this stub at
; CS:0 and the program's 32-bit image behind it. The stub
;   - refuses a processor already in virtual 8086 mode (a memory manager is
;     loaded): no raw switch is possible there, and no DPMI host is used;
;   - opens the A20 gate (XMS, else port 92h, else the keyboard controller),
;     and through XMS closes it again at the end;
;   - takes extended memory: the largest XMS block, locked, or without XMS
;     what int 15h AH=88h reports above 1 MB;
;   - enters flat 32-bit protected mode (base 0, limit 4 GB, no paging, so a
;     physical address is its own linear address), copies the image to the
;     start of that memory, relocates it and jumps to its start, with ESI
;     pointing at the boot block below;
;   - serves real-mode interrupt calls for the program: the register block
;     goes in and comes out as DPMI function 0300h takes and gives it;
;   - ends the program: frees the XMS block, gives back the A20 gate it
;     took from XMS, and calls int 21h AH=4Ch.
; Interrupts are off while in protected mode and on during each real-mode
; call, where the BIOS catches up with the timer and the keyboard. A
; processor exception puts the display back in text mode, prints its
; number and where it happened, and ends the program with status 255.

        cpu     386

TRANSFER_SIZE   equ 8192            ; the transfer area below 1 MB
RM_STACK_SIZE   equ 4096            ; real-mode stack, BIOS and DOS included
PM_STACK_SIZE   equ 512*1024        ; the program's stack, after its bss
MIN_HEAP        equ 64*1024         ; less than this left for the heap: refuse
REGS_SIZE       equ 50              ; the DPMI real-mode register block
REGS_RESERVED   equ 0Ch             ; its reserved dword, left as it came

; Selectors of the GDT below.
SEL_CODE32      equ 08h             ; this stub's 32-bit code, base = the stub
SEL_CODE16      equ 10h             ; the same, 16-bit, for the way down
SEL_DATA16      equ 18h             ; this stub's data, 64 KB, base = the stub
SEL_FLATCODE    equ 20h             ; the program's code, 0..4 GB
SEL_FLATDATA    equ 28h             ; the program's data and stack, 0..4 GB

; Payload header, written by mkexe.py right behind the stub.
PL_MAGIC        equ 0               ; "HGLX"
PL_IMAGE_SIZE   equ 4               ; bytes of code and data, linked at 0
PL_BSS_SIZE     equ 8               ; zeroed bytes after them
PL_RELOCS       equ 12              ; count of 32-bit fixups after the image
PL_HEADER_SIZE  equ 16

        bits    16
        org     0

start:
        ; DOS: CS = this stub, DS = ES = the PSP, SS:SP = our stack.
        mov     ax, cs
        mov     ds, ax
        mov     [psp_seg], es
        mov     [stub_seg], ax
        mov     [rm_back_ptr+2], ax
        mov     [rm_exit_ptr+2], ax
        movzx   eax, ax
        shl     eax, 4
        mov     [stub_base], eax
        movzx   eax, word [psp_seg]
        shl     eax, 4
        mov     [boot_psp], eax

        ; MSW bit 0 (PE) set in real-address code: virtual 8086 mode.
        smsw    ax
        test    al, 1
        jz      .real_mode
        mov     ax, 1687h               ; DPMI host? AX = 0 when there is one
        int     2Fh
        mov     dx, msg_v86
        test    ax, ax
        jnz     fail
        mov     dx, msg_dpmi
        jmp     fail

.real_mode:
        call    take_memory
        jc      fail
        call    enable_a20
        jc      fail

        ; Enough for the image, its bss, its stack and some heap?
        mov     eax, [payload + PL_IMAGE_SIZE]
        add     eax, [payload + PL_BSS_SIZE]
        add     eax, 15
        and     eax, ~15
        mov     [bss_end_off], eax
        add     eax, PM_STACK_SIZE
        mov     [stack_off], eax
        add     eax, MIN_HEAP
        cmp     eax, [mem_size]
        mov     dx, msg_memory
        ja      fail

        call    place_transfer
        call    build_tables
        mov     dx, ctrl_break          ; DOS puts the old vector back at exit
        mov     ax, 2523h               ; set int 23h (Ctrl-C, Ctrl-Break) to DS:DX
        int     21h

        cli
        lgdt    [gdtr]
        lidt    [pm_idtr]
        mov     eax, cr0
        or      al, 1                   ; PE
        mov     cr0, eax
        jmp     dword SEL_CODE32:pm_start

; DX = a '$'-terminated message in this segment: print it, free what was
; taken, end with status 1.
fail:
        mov     ah, 09h                 ; DOS: print string DS:DX
        int     21h
        mov     byte [exit_status], 1
        jmp     rm_exit

; Extended memory. CF set with DX = message when there is too little.
take_memory:
        mov     ax, 4300h               ; XMS installed? AL = 80h
        int     2Fh
        cmp     al, 80h
        jne     .no_xms
        mov     ax, 4310h               ; XMS entry point in ES:BX
        int     2Fh
        mov     [xms_entry], bx
        mov     [xms_entry+2], es
        mov     ah, 08h                 ; largest free block, KB, in AX
        call    far [xms_entry]
        test    ax, ax
        jz      .none
        mov     dx, ax
        push    dx
        mov     ah, 09h                 ; allocate DX KB: AX = 1, DX = handle
        call    far [xms_entry]
        pop     cx
        cmp     ax, 1
        jne     .none
        mov     [xms_handle], dx
        mov     ah, 0Ch                 ; lock: AX = 1, DX:BX = physical address
        call    far [xms_entry]
        cmp     ax, 1
        jne     .none
        mov     [mem_base], bx
        mov     [mem_base+2], dx
        movzx   eax, cx
        shl     eax, 10
        mov     [mem_size], eax
        clc
        ret
.no_xms:
        mov     ah, 88h                 ; KB above 1 MB in AX
        int     15h
        jc      .none
        movzx   eax, ax
        shl     eax, 10
        mov     [mem_size], eax
        mov     dword [mem_base], 100000h
        clc
        ret
.none:
        mov     dx, msg_memory
        stc
        ret

; A20: the XMS driver's own switch where there is one, else the fast gate
; (port 92h bit 1), else the keyboard controller's output port (bit 1).
; CF set with DX = message when the gate stays shut.
enable_a20:
        call    a20_open
        jnc     .done
        cmp     word [xms_entry+2], 0
        je      .fast
        mov     ah, 05h                 ; XMS: local enable A20 (06h undoes it at exit)
        call    far [xms_entry]
        cmp     ax, 1
        jne     .fast
        mov     byte [a20_by_xms], 1
        call    a20_open
        jnc     .done
.fast:
        in      al, 92h
        or      al, 02h                 ; bit 1: A20; bit 0 (reset) stays 0
        and     al, 0FEh
        out     92h, al
        call    a20_open
        jnc     .done
        call    kbc_wait
        mov     al, 0D1h                ; next byte to port 60h: output port
        out     64h, al
        call    kbc_wait
        mov     al, 0DFh                ; A20 on, no reset
        out     60h, al
        call    kbc_wait
        call    a20_open
        jnc     .done
        mov     dx, msg_a20
        stc
.done:
        ret

; Waits (bounded) for the keyboard controller's input buffer to empty.
kbc_wait:
        mov     cx, 0FFFFh
.loop:  in      al, 64h
        test    al, 02h
        loopnz  .loop
        ret

; CF clear when A20 is open: 0000:0500 and FFFF:0510 are different bytes.
a20_open:
        push    ds
        push    es
        xor     ax, ax
        mov     ds, ax
        dec     ax
        mov     es, ax
        mov     bl, [0500h]
        mov     bh, [es:0510h]
        mov     byte [0500h], 0AAh
        mov     byte [es:0510h], 055h
        cmp     byte [0500h], 0AAh      ; still AAh: the two did not alias
        mov     [es:0510h], bh
        mov     [0500h], bl
        pop     es
        pop     ds
        je      .open
        stc
        ret
.open:  clc
        ret

; The transfer area goes after the load image, in the memory the EXE
; header asks DOS for. The library addresses it as ES:DI with ES on a 64 KB
; boundary, so it must not cross one.
place_transfer:
        mov     eax, [stub_base]
        add     eax, payload
        add     eax, [payload + PL_IMAGE_SIZE]
        mov     ecx, [payload + PL_RELOCS]
        lea     eax, [eax + ecx*4 + PL_HEADER_SIZE + 15]
        and     eax, ~15
        mov     ecx, eax
        and     ecx, 0FFFFh
        cmp     ecx, 10000h - TRANSFER_SIZE
        jbe     .fits
        add     eax, 0FFFFh
        and     eax, ~0FFFFh
.fits:  mov     [boot_transfer], eax
        ret

; Bases of the stub's own descriptors, the GDT and IDT addresses, and the
; 32 exception gates.
build_tables:
        mov     eax, [stub_base]
        mov     bx, gdt + SEL_CODE32
        call    set_base
        mov     bx, gdt + SEL_CODE16
        call    set_base
        mov     bx, gdt + SEL_DATA16
        call    set_base
        add     eax, gdt
        mov     [gdtr+2], eax
        mov     eax, [stub_base]
        add     eax, idt
        mov     [pm_idtr+2], eax
        mov     di, idt
        mov     ax, exception_gates
        mov     cx, 32
.gate:  mov     [di], ax                ; offset 15..0
        mov     word [di+2], SEL_CODE32
        mov     word [di+4], 8E00h      ; present, DPL 0, 32-bit interrupt gate
        mov     word [di+6], 0          ; offset 31..16
        add     ax, 8
        add     di, 8
        loop    .gate
        ret

; EAX = base of the descriptor at BX.
set_base:
        push    eax
        mov     [bx+2], ax              ; base 15..0
        shr     eax, 16
        mov     [bx+4], al              ; base 23..16
        mov     [bx+7], ah              ; base 31..24
        pop     eax
        ret

; ---------------------------------------------------------------------------
; Protected mode, CS = SEL_CODE32 (offsets are the stub's own).
        bits    32

pm_start:
        mov     ax, SEL_FLATDATA
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        mov     ebx, [cs:stub_base]
        mov     edi, [cs:mem_base]
        mov     [ebx + boot_image], edi

        ; The image, to the start of extended memory.
        lea     esi, [ebx + payload + PL_HEADER_SIZE]
        mov     ecx, [cs:payload + PL_IMAGE_SIZE]
        cld
        rep movsb
        ; Its bss, zeroed.
        mov     ecx, [cs:payload + PL_BSS_SIZE]
        xor     eax, eax
        rep stosb
        ; Each fixup: the image's offset of a 32-bit word that holds an
        ; address linked at 0.
        mov     edx, [cs:mem_base]
        mov     ecx, [cs:payload + PL_RELOCS]
        jecxz   .relocated
.fixup: lodsd
        add     [edx + eax], edx
        loop    .fixup
.relocated:

        mov     eax, edx
        add     eax, [cs:bss_end_off]
        add     eax, PM_STACK_SIZE
        mov     [ebx + boot_heap_start], eax
        mov     eax, edx
        add     eax, [cs:mem_size]
        mov     [ebx + boot_heap_end], eax
        mov     esp, [ebx + boot_heap_start]
        lea     esi, [ebx + boot]
        push    dword SEL_FLATCODE
        push    edx                     ; the image starts with its entry
        retf

; int_call: the program's real-mode interrupt, entered by a far call.
;   in:  EAX = interrupt number, EDX = flat address of the register block
;   out: EAX = 0, the block updated; EBX ECX ESI EDI changed, EBP kept
int_call:
        mov     bx, SEL_DATA16
        mov     es, bx
        mov     [es:saved_esp], esp
        mov     [es:saved_ebp], ebp
        mov     [es:saved_regs], edx
        mov     [es:int_number], al
        mov     esi, edx                ; DS = flat
        mov     edi, rm_regs
        mov     ecx, REGS_SIZE
        cld
        rep movsb
        jmp     SEL_CODE16:.down
        bits    16
.down:  call    to_real_mode
        mov     ds, [cs:stub_seg]
        xor     ax, ax
        mov     es, ax
        movzx   bx, byte [int_number]
        shl     bx, 2
        mov     eax, [es:bx]            ; the vector, from the real-mode IVT
        mov     [int_vector], eax
        mov     ax, [rm_regs + 20h]     ; the caller's flags, with IF on and TF off
        or      ax, 0200h
        and     ax, ~0100h
        mov     [call_flags], ax

        ; The block is at the top of the real-mode stack: pop it into the
        ; registers; the interrupt's own stack then grows below it.
        mov     sp, rm_regs
        popad                           ; EDI ESI EBP (ESP) EBX EDX ECX EAX
        add     sp, 2                   ; flags: pushed below as call_flags
        pop     es
        pop     ds
        pop     fs
        pop     gs
        push    word [cs:call_flags]    ; as INT does: flags, then CS:IP
        call    far [cs:int_vector]

        ; And back the same way: SP is again rm_regs + 2Ah.
        push    gs
        push    fs
        push    ds
        push    es
        pushf
        pushad
        cli
        call    to_protected_mode
        jmp     dword SEL_CODE32:.up
        bits    32
.up:    mov     ax, SEL_DATA16
        mov     ds, ax
        mov     ax, SEL_FLATDATA
        mov     es, ax
        mov     ss, ax
        mov     esp, [saved_esp]
        mov     ebp, [saved_ebp]
        mov     edi, [saved_regs]
        mov     esi, rm_regs
        cld                             ; the interrupt may have left DF set
        mov     ecx, REGS_RESERVED      ; EDI ESI EBP
        rep movsb
        add     esi, 4                  ; the reserved dword stays as it came
        add     edi, 4
        mov     ecx, 2Ah - 10h          ; EBX..EAX, flags, ES DS FS GS; CS:IP SS:SP unchanged
        rep movsb
        mov     ax, SEL_FLATDATA
        mov     ds, ax
        mov     fs, ax
        mov     gs, ax
        xor     eax, eax
        retf

; exit_call: ends the program, entered by a far call with EAX = status.
exit_call:
        mov     bx, SEL_DATA16
        mov     ds, bx
        mov     [exit_status], al
        jmp     SEL_CODE16:.down
        bits    16
.down:  call    to_real_mode
        jmp     rm_exit

; The processor's exceptions 0..31: each gate pushes its number.
        bits    32
        align   8
exception_gates:
%assign n 0
%rep 32
        push    byte n
        jmp     near exception
        align   8
%assign n n+1
%endrep

; Exceptions 8, 10..14 and 17 push an error code below EIP.
exception:
        mov     ax, SEL_DATA16
        mov     ds, ax
        pop     eax
        mov     [exc_number], al
        mov     ecx, 27C00h             ; bits 8, 10..14, 17
        bt      ecx, eax
        jnc     .eip
        add     esp, 4
.eip:   pop     eax
        sub     eax, [boot_image]
        mov     [exc_offset], eax
        jmp     SEL_CODE16:.down
        bits    16
.down:  call    to_real_mode
        mov     ds, [cs:stub_seg]
        mov     ax, 0003h               ; text mode, so the line can be read
        int     10h
        mov     al, [exc_number]
        mov     di, msg_exc_number
        mov     cx, 2
        call    hex
        mov     eax, [exc_offset]
        mov     di, msg_exc_offset
        mov     cx, 8
        call    hex
        mov     dx, msg_exception
        mov     ah, 09h
        int     21h
        mov     byte [exit_status], 255
        jmp     rm_exit

; Writes the low CX hex digits of EAX at DI.
hex:    add     di, cx
.digit: dec     di
        mov     bl, al
        and     bl, 0Fh
        add     bl, '0'
        cmp     bl, '9'
        jbe     .store
        add     bl, 'A' - '9' - 1
.store: mov     [di], bl
        shr     eax, 4
        loop    .digit
        ret

; From 16-bit protected mode (CS = SEL_CODE16) to real mode, the stub's
; segment in CS, DS, SS, the real-mode IVT, the real-mode stack (above the
; register block). Interrupts stay off. Changes AX.
to_real_mode:
        mov     ax, SEL_DATA16          ; 64 KB limits in every segment cache
        mov     ds, ax
        pop     word [return_ip]        ; from the stack the caller was on
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        mov     eax, cr0
        and     al, 0FEh                ; PE off
        mov     cr0, eax
        jmp     far [cs:rm_back_ptr]
.real:  mov     ax, [cs:stub_seg]
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        mov     sp, rm_regs
        lidt    [rm_idtr]
        jmp     word [return_ip]

; From real mode back to protected mode; the caller jumps to its 32-bit
; code. Changes EAX.
to_protected_mode:
        lidt    [cs:pm_idtr]
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        ret

; Int 23h: DOS saw Ctrl-C or Ctrl-Break while serving a call of the
; program's (int 21h 08h). End the program here, in real mode, with the
; status the virtual PC gives such an ending (-3).
ctrl_break:
        mov     ds, [cs:stub_seg]
        mov     byte [exit_status], 253
        ; fall through

; Real mode: free the XMS block and end with exit_status.
rm_exit:
        mov     ds, [cs:stub_seg]
        sti
        mov     dx, [xms_handle]
        test    dx, dx
        jz      .a20
        mov     ah, 0Dh                 ; unlock DX
        call    far [xms_entry]
        mov     dx, [xms_handle]
        mov     ah, 0Ah                 ; free DX
        call    far [xms_entry]
.a20:   cmp     byte [a20_by_xms], 0
        je      .dos
        mov     ah, 06h                 ; XMS: local disable A20, as we found it
        call    far [xms_entry]
.dos:   mov     ah, 4Ch
        mov     al, [exit_status]
        int     21h

; ---------------------------------------------------------------------------
        align   4
; The boot block: what the program's start-up reads at ESI.
boot:
boot_int_call:  dd int_call             ; far pointer (offset, selector) for int_call
                dw SEL_CODE32, 0
boot_exit_call: dd exit_call            ; far pointer for exit_call
                dw SEL_CODE32, 0
boot_transfer:  dd 0                    ; linear address of the transfer area
                dd TRANSFER_SIZE
boot_heap_start: dd 0                   ; sbrk's memory: after the stack ...
boot_heap_end:  dd 0                    ; ... to the end of the block
boot_psp:       dd 0                    ; linear address of the PSP
boot_image:     dd 0                    ; where the image was put

stub_base:      dd 0                    ; linear address of CS:0
stub_seg:       dw 0
psp_seg:        dw 0
rm_back_ptr:    dw to_real_mode.real, 0 ; far pointer, segment filled at start
rm_exit_ptr:    dw rm_exit, 0
mem_base:       dd 0                    ; extended memory block
mem_size:       dd 0
bss_end_off:    dd 0
stack_off:      dd 0
xms_entry:      dd 0
xms_handle:     dw 0
a20_by_xms:     db 0                    ; 1: the XMS driver opened A20 for us
exit_status:    db 0
int_number:     db 0
call_flags:     dw 0
int_vector:     dd 0
return_ip:      dw 0
saved_esp:      dd 0
saved_ebp:      dd 0
saved_regs:     dd 0
exc_number:     db 0
exc_offset:     dd 0

        align   4
gdtr:           dw gdt_end - gdt - 1
                dd 0
pm_idtr:        dw 32*8 - 1
                dd 0
rm_idtr:        dw 3FFh                 ; the real-mode interrupt vectors at 0
                dd 0

        align   8
; limit 15..0, base 15..0, base 23..16, access, flags:limit 19..16, base 31..24
gdt:            dq 0
                dw 0FFFFh, 0
                db 0, 9Ah, 40h, 0       ; SEL_CODE32: 32-bit, byte granular
                dw 0FFFFh, 0
                db 0, 9Ah, 00h, 0       ; SEL_CODE16: 16-bit, byte granular
                dw 0FFFFh, 0
                db 0, 92h, 00h, 0       ; SEL_DATA16: 16-bit, 64 KB
                dw 0FFFFh, 0
                db 0, 9Ah, 0CFh, 0      ; SEL_FLATCODE: 4 GB, 32-bit
                dw 0FFFFh, 0
                db 0, 92h, 0CFh, 0      ; SEL_FLATDATA: 4 GB, 32-bit
gdt_end:

idt:            times 32*8 db 0

msg_v86         db "hgl: no DPMI host, and the processor is in virtual 8086 mode (a memory manager such as EMM386 is loaded)", 13, 10, "$"
msg_dpmi        db "hgl: this program enters protected mode itself and uses no DPMI host; start it without a memory manager", 13, 10, "$"
msg_memory      db "hgl: not enough extended memory", 13, 10, "$"
msg_a20         db "hgl: the A20 gate does not open", 13, 10, "$"
msg_exception   db "hgl: processor exception "
msg_exc_number  db "00h at offset "
msg_exc_offset  db "00000000", 13, 10, "$"

; The real-mode stack; the register block of a call sits at its top.
        align   16
rm_stack:       times RM_STACK_SIZE db 0
rm_regs:        times 56 db 0           ; the block, and IP CS SS:SP beyond it
stack_top:

        align   16
payload:                                ; mkexe.py appends the image here
