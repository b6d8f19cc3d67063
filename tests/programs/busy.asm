; A program that never idles, for the board and cabinet tests and the
; benchmarks: a loop that adds one to every byte of colour and video RAM
; with an input port read and a work RAM write on each, then eight sound
; chip writes (a tone on each chip and noise on the second), forever. The
; NMI counts; the IRQ copies an input port and counts. Every address is
; written extended (>) so the bytes do not depend on the direct page.

         org $6000

reset    lds #$3400
         lda #$02
         sta >$0000          ; NMIs on
         andcc #$EF          ; IRQs on
outer    ldx #$3800          ; colour RAM, then video RAM
inner    lda ,x
         adda #1
         sta ,x+
         ldb >$0701
         stb >$2C00
         cmpx #$4000
         bne inner
         lda #$8A            ; first chip: tone 0 at a period, full volume
         sta >$0300
         lda #$01
         sta >$0300
         lda #$90
         sta >$0300
         lda #$C3            ; second chip: tone 2, noise, their volumes
         sta >$0400
         lda #$02
         sta >$0400
         lda #$D4
         sta >$0400
         lda #$E4
         sta >$0400
         lda #$F2
         sta >$0400
         mul
         jmp outer

nmi      inc >$2800
         rti

irq      lda >$0700
         sta >$2801
         inc >$2802
         rti

         org $FFF8
         fdb irq
         org $FFFC
         fdb nmi
         fdb reset
