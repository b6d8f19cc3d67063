; Tile map and sprite helpers.

; X = the video RAM address of the cell at column A, line B.
cell     pshs b
         nega
         adda #29            ; the map row: 29 - column
         ldb #32
         mul
         addb ,s+
         adca #0
         addd #VIDRAM
         tfr d,x
         rts

; Writes the text at U (ending in 0) from the cell at X rightwards, in
; colour group B. U ends past the 0.
print    lda ,u+
         beq .done
         sta ,x
         stb ATTR,x
         leax NEXTCOL,x
         bra print
.done    rts

; Prints a table of texts at U: column, line, colour group, text, 0; the
; table ends with $FF.
texts    lda ,u+
         cmpa #$FF
         beq .done
         ldb ,u+
         bsr cell
         ldb ,u+
         bsr print
         bra texts
.done    rts

; Writes A as two hex digits at X in colour group B; X moves on.
hex2     pshs a
         lsra
         lsra
         lsra
         lsra
         bsr digit
         puls a
         anda #$0F
; Writes the hex digit A (0-15) at X in colour group B; X moves on.
digit    cmpa #10
         blo .dec
         adda #'A'-'0'-10
.dec     adda #'0'
         sta ,x
         stb ATTR,x
         leax NEXTCOL,x
         rts

; Writes U as four hex digits at X in colour group B; X moves on.
hex4     pshs u
         lda ,s
         bsr hex2
         lda 1,s
         bsr hex2
         puls u,pc

; Draws the bits of A as eight lamps at X, bit 7 first: lit for a 0 bit (a
; pressed control or a switch that is ON), in colour group lampgrp.
lamps    ldb #8
         stb tmp
.next    ldb #tile_box_off
         lsla
         bcs .out
         ldb #tile_box_on
.out     stb ,x
         ldb lampgrp
         stb ATTR,x
         leax NEXTCOL,x
         dec tmp
         bne .next
         rts

; Fills tile lines 4-31 of every map row with blanks of colour group B.
clearplay
         stb tmp+1
         ldx #VIDRAM
.row     leax 4,x
         ldb #28
.cell    lda #' '
         sta ,x
         lda tmp+1
         sta ATTR,x
         leax 1,x
         decb
         bne .cell
         cmpx #VIDRAM+$400
         blo .row
         rts

; Sets the sprite entry at U (its SPR0 byte) from sp_attr, sp_px, sp_py
; and sp_code, where (sp_px, sp_py) is its upright top left corner; U moves
; to the next entry.
setspr   lda sp_attr
         sta ,u
         lda sp_px
         adda #17
         sta 1,u
         lda sp_py
         sta SPR1-SPR0,u
         lda sp_code
         sta SPR1-SPR0+1,u
         leau 2,u
         rts

; Hides the sprite entries from entry B to the last (23).
hidefrom ldu #SPR0
         lslb
         leau b,u
.next    cmpu #SPR0+48
         bhs .done
         clr 1,u             ; Y 0 is off the picture
         leau 2,u
         bra .next
.done    rts
