; Sound, written once a frame: the start tune on tone 0 of both chips, the
; fire buttons' tones and noise, and the game's event sounds on tone 2.
; Chip 0 ticks at half chip 1's rate, so a period P sounds 48000 / P Hz on
; chip 0 and 96000 / P Hz on chip 1.
;
; Latch bytes: tone 0 period $80 and attenuation $90, tone 1 $A0 and $B0,
; tone 2 $C0 and $D0, noise control $E0 and attenuation $F0.

silence  lda #$9F
         sta SOUND0
         sta SOUND1
         lda #$BF
         sta SOUND0
         sta SOUND1
         lda #$DF
         sta SOUND0
         sta SOUND1
         lda #$FF
         sta SOUND0
         sta SOUND1
         rts

sound    jsr music
         jsr fire1
         jsr fire2
         jmp event

; Writes tone period D to the chip at U, with the latch base in tmp+3.
period   pshs d
         andb #$0F
         orb tmp+3
         stb ,u
         puls d
         lsra
         rorb
         lsra
         rorb
         lsra
         rorb
         lsra
         rorb
         andb #$3F
         stb ,u
         rts

; B = 15 - A, not below 0: the attenuation of a sound with A frames left.
fade     ldb #15
         pshs a
         subb ,s+
         bpl .ok
         clrb
.ok      rts

; The tune: each step is its length in frames, then the melody's period on
; chip 1 and the bass's on chip 0; a length of 0 ends it.
music    ldx tunep
         beq .done
         dec tunet
         bne .decay
         lda ,x+
         beq .end
         sta tunet
         lda #$80
         sta tmp+3
         ldd ,x++
         ldu #SOUND1
         bsr period
         ldd ,x++
         ldu #SOUND0
         bsr period
         stx tunep
         clr musatt
         bra .level
.decay   lda tunet
         anda #1
         bne .level
         lda musatt
         cmpa #12
         bhs .level
         inc musatt
.level   lda musatt
         ora #$90
         sta SOUND0
         sta SOUND1
.done    rts
.end     clr tunep
         clr tunep+1
         lda #$9F
         sta SOUND0
         sta SOUND1
         rts

tune     fcb 9
         fdb 183,367         ; C5 over C3
         fcb 9
         fdb 146,367         ; E5
         fcb 9
         fdb 122,245         ; G5 over G3
         fcb 9
         fdb 92,245          ; C6
         fcb 9
         fdb 109,275         ; A5 over F3
         fcb 9
         fdb 137,275         ; F5
         fcb 9
         fdb 122,245         ; G5 over G3
         fcb 30
         fdb 92,367          ; C6 over C3
         fcb 0

; Fire 1: A4 on chip 0's tone 1 with white noise on chip 1.
fire1    lda fx1
         beq .quiet
         ldb fx1on
         bne .going
         inc fx1on
         lda #$A0
         sta tmp+3
         ldu #SOUND0
         ldd #109
         lbsr period
         lda #$E5
         sta SOUND1
.going   dec fx1
         lda fx1
         lbsr fade
         tfr b,a
         ora #$B0
         sta SOUND0
         orb #$F0
         stb SOUND1
         rts
.quiet   lda fx1on
         beq .done
         clr fx1on
         lda #$BF
         sta SOUND0
         lda #$FF
         sta SOUND1
.done    rts

; Fire 2: a rising tone on chip 1's tone 1 with periodic noise on chip 0.
fire2    lda fx2
         beq .quiet
         ldb fx2on
         bne .going
         inc fx2on
         lda #$E2
         sta SOUND0
.going   dec fx2
         lda #$A0
         sta tmp+3
         ldu #SOUND1
         clra
         ldb fx2per
         lbsr period
         lda fx2per
         cmpa #40
         bls .level
         suba #4
         sta fx2per
.level   lda fx2
         lbsr fade
         tfr b,a
         ora #$B0
         sta SOUND1
         orb #$F0
         stb SOUND0
         rts
.quiet   lda fx2on
         beq .done
         clr fx2on
         lda #$BF
         sta SOUND1
         lda #$FF
         sta SOUND0
.done    rts

; Coins, kicks that land and lost lives: tone 2 of both chips, an octave apart.
event    lda fx3
         beq .quiet
         ldb fx3on
         bne .going
         inc fx3on
         lda #$C0
         sta tmp+3
         ldu #SOUND0
         ldd fx3per
         lbsr period
         ldu #SOUND1
         ldd fx3per
         lbsr period
.going   dec fx3
         lda fx3
         lsra
         lbsr fade
         orb #$D0
         stb SOUND0
         stb SOUND1
         rts
.quiet   lda fx3on
         beq .done
         clr fx3on
         lda #$DF
         sta SOUND0
         sta SOUND1
.done    rts
