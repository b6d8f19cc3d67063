; The status strip, the picture's top four lines, which never scroll. The
; landscape view shows its left part (columns 0-8 of line 0, 0-6 of lines
; 1-3) and its middle (columns 10-17) beside the playfield, and columns
; 19-26 of line 1.

drawstatus
         ldu #status_texts
         jsr texts
         lda need
         bne .coins
         ldu #freeplay
         lda #19
         ldb #1
         jsr cell
         ldb #grp_cyan
         jmp print
.coins   rts

status_texts
         fcb 0,0,grp_yellow
         fcc "SCORE",0
         fcb 10,0,grp_yellow
         fcc "HI SCORE",0
         fcb 20,0,grp_title
         fcc "TORVIK",0
         fcb 19,1,grp_cyan
         fcc "CREDIT",0
         fcb 0,2,grp_yellow
         fcc "LIVES",0
         fcb 10,2,grp_yellow
         fcc "FOES",0
         fcb 19,2,grp_dim
         fcc "TEST CART",0
         fcb 0,3,grp_yellow
         fcc "PAL",0
         fcb 10,3,grp_yellow
         fcc "FRM",0
         fcb $FF
freeplay fcc "FREEPLAY",0

; The strip's numbers, every frame.
status   lda #0
         ldb #1
         jsr cell
         ldu #SCORE
         bsr bcd6
         lda #10
         ldb #1
         jsr cell
         ldu #hiscore
         bsr bcd6
         lda need
         beq .free
         lda #26
         ldb #1
         jsr cell
         lda credits
         ldb #grp_text
         jsr digit
.free    lda #6
         ldb #2
         jsr cell
         lda lives
         ldb #grp_text
         jsr digit
         lda #16
         ldb #2
         jsr cell
         lda foes
         ldb #grp_text
         jsr hex2
         lda #4
         ldb #3
         jsr cell
         lda bank
         ldb #grp_text
         jsr digit
         lda #14
         ldb #3
         jsr cell
         ldu frame
         ldb #grp_text
         jmp hex4

; Six decimal digits from the three packed bytes at U, at X.
bcd6     ldb #grp_text
         lda ,u
         jsr hex2
         lda 1,u
         jsr hex2
         lda 2,u
         jmp hex2
