; Torvik's own test cartridge. It boots, plays a short tune on both sound
; chips, and shows a test page: every input port and switch bank live, the
; colour groups of tiles and sprites in the palette bank chosen with 2P
; START, sprite flips and priorities, and a hero to steer with the stick.
; The fire buttons sound tones and noise on both chips; SERVICE held scrolls
; the page. A coin and 1P START begin a small game on a scrolling stage:
; kick the foes before they reach you; each one beaten scores 100.
;
; Assembled with torvik-asm; names.inc is made from the art at build time.

         include "hw.asm"
         include "names.inc"
         include "vars.asm"

         org $6000
         setdp $28

reset    lds #STACK
         lda #$28
         tfr a,dp
         ; Clear both sprite RAM banks and the colour RAM and blank the
         ; tile map, before anything lands on the stack up there.
         ldx #SPR0
         ldd #0
.ram0    std ,x++
         cmpx #SPR0+$400
         bne .ram0
         ldx #SPR1
.ram1    std ,x++
         cmpx #SPR1+$400
         bne .ram1
         ldx #COLRAM
.col     std ,x++
         cmpx #COLRAM+$400
         bne .col
         ldd #$2020
.vid     std ,x++
         cmpx #VIDRAM+$400
         bne .vid

         jsr silence
         jsr settings
         lda #$03
         sta hiscore+1       ; a high score of 300 to beat
         lda #$FF
         sta SCROLL
         clr PALBANK
         jsr drawstatus
         jsr tp_enter
         ldx #tune
         stx tunep
         lda #1
         sta tunet
         ; The NMI train, and the flip latch as the switch asks.
         lda boot_d3
         coma
         anda #1
         ora #2
         sta LATCH
         andcc #$EF          ; IRQs on

; One pass per frame. The IRQ comes at line 240; the work waits for line
; 16 of the next frame so that it is done before the picture is taken at
; the frame's end.
main     lda vblank
         beq main
         clr vblank
.line    lda LINE
         cmpa #16
         blo .line
         cmpa #200
         bhi .line
         jsr readin
         jsr coinage
         lda mode
         cmpa #MODE_GAME
         beq .game
         cmpa #MODE_OVER
         beq .over
         jsr tp_frame
         bra .done
.game    jsr gm_frame
         bra .done
.over    jsr gm_over
.done    jsr status
         jsr sound
         bra main

irq      lda LINE
         sta irqline
         ldd frame
         addd #1
         std frame
         lda nmif
         sta nmilast
         clr nmif
         inc vblank
         rti

nmi      inc nmif
         ldd nmis
         addd #1
         std nmis
         rti

ignore   rti                 ; FIRQ and the software interrupts

; Reads every port, and which controls were pressed since the last frame.
readin   lda in_sys
         sta old_sys
         lda in_p1
         sta old_p1
         lda SYSTEM
         sta in_sys
         coma
         anda old_sys
         sta new_sys
         lda PLAYER1
         sta in_p1
         coma
         anda old_p1
         sta new_p1
         lda PLAYER2
         sta in_p2
         lda DSW1
         sta in_d1
         lda DSW2
         sta in_d2
         lda DSW3
         sta in_d3
         rts

; The switches are read once, at reset, as the machine's own program would.
settings lda DSW1
         sta boot_d1
         lda DSW2
         sta boot_d2
         lda DSW3
         sta boot_d3
         ; Ports read as released until the first frame reads them.
         lda #$FF
         sta in_sys
         sta in_p1
         ldx #coinage_table
         lda boot_d1
         anda #$0F
         lsla
         ldd a,x
         sta need
         stb gives
         ldx #lives_table
         lda boot_d2
         anda #3
         lda a,x
         sta lives
         lda boot_d2
         lsra
         lsra
         lsra
         lsra
         lsra
         anda #3
         ldx #speed_table
         ldb a,x
         stb speed
         ldx #every_table
         ldb a,x
         stb every
         rts

; Coin A's settings, by the switches' nibble: coins, then credits.
coinage_table
         fcb 0,0, 4,3, 4,1, 3,4, 3,2, 3,1, 2,5, 2,3
         fcb 2,1, 1,7, 1,6, 1,5, 1,4, 1,3, 1,2, 1,1
lives_table fcb 7,5,3,2
speed_table fcb $E0,$B0,$90,$70  ; hardest to easy
every_table fcb 40,55,70,90

; A coin counts towards credits; with credits (or free play) 1P START
; begins a game from the test page.
coinage  lda new_sys
         bita #B_COIN
         beq .start
         lda #20
         sta fx3
         clr fx3on
         ldd #120
         std fx3per
         lda need
         beq .start
         inc coins
         lda coins
         cmpa need
         blo .start
         clr coins
         lda credits
         adda gives
         cmpa #9
         bls .keep
         lda #9
.keep    sta credits
.start   lda mode
         cmpa #MODE_TEST
         bne .done
         lda new_sys
         bita #B_START1
         beq .done
         lda need
         beq .go             ; free play
         lda credits
         beq .done
         deca
         sta credits
.go      jmp gm_start
.done    rts

         include "video.asm"
         include "status.asm"
         include "testpage.asm"
         include "game.asm"
         include "sound.asm"

         assert * <= $FFF0, "the program runs into the vectors"
         org $FFF2
         fdb ignore          ; SWI3
         fdb ignore          ; SWI2
         fdb ignore          ; FIRQ
         fdb irq
         fdb ignore          ; SWI
         fdb nmi
         fdb reset
