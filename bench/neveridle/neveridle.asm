; A benchmark program that never rests: nothing waits for the interrupt.
; Every pass of the main loop moves 24 objects with 16-bit arithmetic,
; bounces them off the picture's edges, scales each by MUL into a sprite
; code and a tone, tests each against the hero (object 0) and its
; neighbour for a collision, scores hits in packed decimal, writes both
; sound chips, flips the sprites, and rewrites a column of tiles. The IRQ
; counts frames, scrolls the tile layer and steps the palette bank; the
; NMIs count and set a volume. A game seems to be running, so the
; statistics watch it too.
;
; Assembled with torvik-asm over the cartridge's graphics.

         include "hw.asm"

NOBJ     equ 24
OBJSIZE  equ 8           ; x, y (8.8 fixed point), vx, vy (signed 8.8)
objs     equ $2900       ; 24 objects, 192 bytes, past the sprite list

         org $2830
frame    rmb 2           ; frames since reset (the IRQ counts them)
nmis     rmb 2
passes   rmb 2           ; main loop passes since reset
count    rmb 1           ; objects left in this pass
hits     rmb 1           ; collisions in this pass
col      rmb 1           ; the tile column rewritten next
seed     rmb 1
tone     rmb 2           ; the last MUL product, for the chips

         org $6000
         setdp $28

reset    lds #STACK
         lda #$28
         tfr a,dp
         ; Clear the RAM that holds the sprite list, the objects and the
         ; bytes the statistics read.
         ldx #SPR0
         ldd #0
.clr0    std ,x++
         cmpx #SPR0+$400
         bne .clr0
         ldx #SPR1
.clr1    std ,x++
         cmpx #STACK-$40
         bne .clr1
         ; A full tile layer: every cell a different code, colour group
         ; and row flip.
         ldx #COLRAM
         clrb
.fill    tfr b,a
         anda #$2F
         sta ,x
         stb $400,x
         leax 1,x
         incb
         cmpx #COLRAM+$400
         bne .fill
         ; 24 objects spread over the picture with velocities of their own.
         ldx #objs
         lda #17
         sta seed
         ldb #NOBJ
         stb count
.obj     jsr random
         anda #$7F
         adda #40
         clrb
         std ,x
         jsr random
         anda #$7F
         adda #40
         clrb
         std 2,x
         jsr random
         tfr a,b
         sex
         std 4,x
         jsr random
         tfr a,b
         sex
         std 6,x
         leax OBJSIZE,x
         dec count
         bne .obj
         ; Seen by the statistics as one player's game in progress.
         lda #1
         sta PLAYERS
         lda #2
         sta GAMEMODE
         ; The NMI train on, the IRQ unmasked.
         lda #2
         sta LATCH
         andcc #$EF

; The main loop: one pass after another, as fast as the CPU goes.
main     ldx #objs
         ldu #SPR0
         ldy #SPR1
         lda #NOBJ
         sta count
         clr hits
.move    ldd ,x              ; x += vx, bouncing between 16 and 232
         addd 4,x
         std ,x
         cmpa #16
         blo .flipx
         cmpa #232
         blo .xok
.flipx   ldd #0
         subd 4,x
         std 4,x
         addd ,x
         std ,x
.xok     ldd 2,x             ; y += vy, bouncing between 24 and 220
         addd 6,x
         std 2,x
         cmpa #24
         blo .flipy
         cmpa #220
         blo .yok
.flipy   ldd #0
         subd 6,x
         std 6,x
         addd 2,x
         std 2,x
.yok     lda ,x              ; a product of the position for code and tone
         ldb 2,x
         mul
         std tone
         ; The sprite entry: colour group and flips from the velocity's
         ; signs and the product, Y, X and a code of the cartridge's.
         lda 4,x
         anda #S_MIRROR
         ldb 6,x
         andb #S_UPSIDE
         pshs b
         ora ,s+
         ldb tone
         andb #$0F
         pshs b
         ora ,s+
         ldb 2,x
         std ,u++
         lda ,x
         ldb tone+1
         andb #$07
         std ,y++
         bsr collide
         leax OBJSIZE,x
         dec count
         bne .move
         jsr sound
         jsr tiles
         ldd passes
         addd #1
         std passes
         jmp main

; Collisions of the object at X with the hero and with the next object:
; each one sends the object back the way it came and scores 10.
collide  cmpx #objs
         beq .next
         ldd objs
         bsr near
         bcc .next
         bsr hit
.next    cmpx #objs+(NOBJ-1)*OBJSIZE
         beq .done
         ldd OBJSIZE,x
         bsr near
         bcc .done
         bsr hit
.done    rts

; Carry set when the x in A (high byte of D) lies within 12 of the object's.
near     suba ,x
         bpl .pos
         nega
.pos     cmpa #12
         rts

hit      ldd #0
         subd 4,x
         std 4,x
         inc hits
         lda SCORE+2         ; the score, packed decimal, highest byte first
         adda #$10
         daa
         sta SCORE+2
         lda SCORE+1
         adca #0
         daa
         sta SCORE+1
         lda SCORE
         adca #0
         daa
         sta SCORE
         rts

; Both chips, every pass: a tone from the last product on each, a volume
; from the hits, and noise when anything collided.
sound    ldb tone+1
         andb #$0F
         orb #$80            ; tone 0, low bits
         stb SOUND0
         stb SOUND1
         ldb tone
         andb #$3F
         stb SOUND0
         stb SOUND1
         lda hits
         anda #$0F
         ora #$90            ; tone 0 volume
         sta SOUND0
         ora #$60            ; noise volume
         sta SOUND1
         tst hits
         beq .done
         lda #$E4            ; white noise
         sta SOUND1
.done    rts

; One column of tiles rewritten per pass, with the score's digits at its top.
tiles    ldb col
         incb
         cmpb #28
         blo .col
         clrb
.col     stb col
         lda #32
         mul
         addd #VIDRAM+4
         tfr d,x
         lda SCORE
         bsr digits
         lda SCORE+1
         bsr digits
         lda SCORE+2
         bsr digits
         ldb #22
         lda tone
.cell    sta ,x+
         adda #7
         decb
         bne .cell
         rts

; The two decimal digits of A as tile codes at X and X+1.
digits   pshs a
         lsra
         lsra
         lsra
         lsra
         adda #'0'
         sta ,x+
         puls a
         anda #$0F
         adda #'0'
         sta ,x+
         rts

; A small pseudo-random byte in A.
random   lda seed
         ldb #33
         mul
         addb #7
         stb seed
         tfr b,a
         rts

irq      ldd frame
         addd #1
         std frame
         stb SCROLL
         lsrb
         lsrb
         lsrb
         lsrb
         lsrb
         lsrb
         stb PALBANK
         rti

nmi      ldd nmis
         addd #1
         std nmis
         andb #$0F
         orb #$B0            ; tone 1 volume
         stb SOUND0
         rti

ignore   rti

         assert * <= $FFF0, "the program runs into the vectors"
         org $FFF2
         fdb ignore          ; SWI3
         fdb ignore          ; SWI2
         fdb ignore          ; FIRQ
         fdb irq
         fdb ignore          ; SWI
         fdb nmi
         fdb reset
