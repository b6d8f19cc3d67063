; The test page.

HERO_X   equ 104         ; where the hero starts, upright pixels
HERO_Y   equ 232

tp_enter lda #MODE_TEST
         sta mode
         lda #$FF
         sta SCROLL
         sta tpscroll
         ldb #grp_text
         jsr clearplay
         ldu #tp_texts
         jsr texts
         ; The tile colour test: each group's 2 x 2 swatch, groups 0-7 on
         ; lines 15-16 and 8-15 on lines 17-18.
         clr tmp+2
.tiles   lda tmp+2
         anda #7
         lsla
         ldb tmp+2
         lsrb
         lsrb
         lsrb
         lslb
         addb #15
         jsr cell
         lda #tile_swatch_tl
         sta ,x
         lda #tile_swatch_bl
         sta 1,x
         lda #tile_swatch_tr
         sta NEXTCOL,x
         lda #tile_swatch_br
         sta NEXTCOL+1,x
         ldb tmp+2
         stb ATTR,x
         stb ATTR+1,x
         stb ATTR+NEXTCOL,x
         stb ATTR+NEXTCOL+1,x
         incb
         stb tmp+2
         cmpb #16
         bne .tiles
         ; Flips and priorities: sprite entries 1-7 from the table.
         ldu #SPR0+2
         ldy #tp_sprites
.fixed   ldd ,y++
         sta sp_attr
         stb sp_px
         ldd ,y++
         sta sp_py
         stb sp_code
         jsr setspr
         cmpy #tp_sprites_end
         bne .fixed
         ; The sprite colour test: entries 8-23 show groups 0-15.
         clr sp_attr
         lda #spr_swatch
         sta sp_code
.sprites lda sp_attr
         anda #7
         lsla
         lsla
         lsla
         lsla
         sta sp_px
         lda sp_attr
         anda #8
         lsla
         adda #160
         sta sp_py
         jsr setspr
         inc sp_attr
         lda sp_attr
         cmpa #16
         bne .sprites
         lda #HERO_X
         sta hx
         lda #HERO_Y
         sta hy
         clr hface
         rts

; Entry 1-7: attribute, x, y, code.
tp_sprites
         fcb sgrp_letter,152,120,spr_letter_f
         fcb sgrp_letter|S_MIRROR,168,120,spr_letter_f
         fcb sgrp_letter|S_UPSIDE,152,136,spr_letter_f
         fcb sgrp_letter|S_MIRROR|S_UPSIDE,168,136,spr_letter_f
         fcb sgrp_square,152,160,spr_square      ; the lowest entry is drawn on top
         fcb sgrp_ball,162,168,spr_ball
         fcb sgrp_diamond,172,176,spr_diamond
tp_sprites_end

tp_texts fcb 3,4,grp_title
         fcc "TORVIK TEST CARTRIDGE",0
         fcb 0,6,grp_yellow
         fcc "PORT",0
         fcb 10,6,grp_dim
         fcc "76543210",0
         fcb 19,6,grp_yellow
         fcc "MACHINE",0
         fcb 0,7,grp_cyan
         fcc "SYSTEM",0
         fcb 0,8,grp_cyan
         fcc "P1",0
         fcb 0,9,grp_cyan
         fcc "P2",0
         fcb 0,10,grp_cyan
         fcc "DSW1",0
         fcb 0,11,grp_cyan
         fcc "DSW2",0
         fcb 0,12,grp_cyan
         fcc "DSW3",0
         fcb 19,7,grp_cyan
         fcc "NMI",0
         fcb 19,8,grp_cyan
         fcc "NMI/F",0
         fcb 19,9,grp_cyan
         fcc "IRQ AT",0
         fcb 19,10,grp_cyan
         fcc "SCROLL",0
         fcb 19,11,grp_cyan
         fcc "BANK",0
         fcb 0,14,grp_yellow
         fcc "TILE GROUPS",0
         fcb 19,14,grp_yellow
         fcc "FLIPS",0
         fcb 0,19,grp_yellow
         fcc "SPRITE GROUPS",0
         fcb 19,19,grp_yellow
         fcc "PRIORITY",0
         fcb 0,25,grp_green
         fcc "FIRE BUTTONS: TONE AND NOISE",0
         fcb 0,26,grp_green
         fcc "2P START: NEXT PALETTE BANK",0
         fcb 2,27,grp_red
         fcc "COIN AND 1P START: PLAY",0
         fcb 3,28,grp_dim
         fcc "HOLD SERVICE TO SCROLL",0
         fcb $FF

tp_frame lda #grp_lamp_green
         sta lampgrp
         lda in_sys
         ldb #7
         jsr portrow
         lda in_p1
         ldb #8
         jsr portrow
         lda in_p2
         ldb #9
         jsr portrow
         lda #grp_lamp_yellow
         sta lampgrp
         lda in_d1
         ldb #10
         jsr portrow
         lda in_d2
         ldb #11
         jsr portrow
         lda in_d3
         ldb #12
         jsr portrow

         lda #23
         ldb #7
         jsr cell
         ldu nmis
         ldb #grp_text
         jsr hex4
         lda #27
         ldb #8
         jsr cell
         lda nmilast
         ldb #grp_text
         jsr digit
         lda #26
         ldb #9
         jsr cell
         lda irqline
         ldb #grp_text
         jsr hex2
         ; SERVICE held scrolls the page leftwards; let go, it comes back.
         lda in_sys
         bita #B_SERV
         bne .back
         dec tpscroll
         bra .scroll
.back    lda tpscroll
         cmpa #$FF
         beq .scroll
         inca
         sta tpscroll
.scroll  lda tpscroll
         sta SCROLL
         lda #26
         ldb #10
         jsr cell
         lda tpscroll
         ldb #grp_text
         jsr hex2
         lda #27
         ldb #11
         jsr cell
         lda bank
         ldb #grp_text
         jsr digit

         ; 2P START steps through the palette banks.
         lda new_sys
         bita #B_START2
         beq .hero
         lda bank
         inca
         anda #7
         sta bank
         sta PALBANK

.hero    lda in_p1
         bita #B_LEFT
         bne .right
         ldb #S_MIRROR
         stb hface
         ldb hx
         beq .right
         dec hx
.right   bita #B_RIGHT
         bne .up
         clr hface
         ldb hx
         cmpb #208
         bhs .up
         inc hx
.up      bita #B_UP
         bne .down
         ldb hy
         cmpb #32
         bls .down
         dec hy
.down    bita #B_DOWN
         bne .fire
         ldb hy
         cmpb #HERO_Y
         bhs .fire
         inc hy
         ; The fire buttons sound while held, and show in the hero's pose.
.fire    ldb #spr_hero
         bita #B_FIRE2
         bne .nojump
         ldb #14
         stb fx2
         ldb #150
         stb fx2per
         ldb #spr_hero_jump
.nojump  bita #B_FIRE1
         bne .nokick
         ldb #14
         stb fx1
         ldb #spr_hero_kick
.nokick  cmpb #spr_hero
         bne .pose
         coma
         bita #B_LEFT|B_RIGHT|B_UP|B_DOWN
         beq .pose
         lda frame+1
         anda #8
         beq .pose
         ldb #spr_hero_walk
.pose    stb sp_code
         lda hface
         ora #sgrp_hero
         sta sp_attr
         lda hx
         sta sp_px
         lda hy
         sta sp_py
         ldu #SPR0
         jmp setspr

; A port's hex value at column 7 and its lamps at column 10 of line B.
portrow  pshs a
         lda #7
         jsr cell
         lda ,s
         ldb #grp_text
         jsr hex2
         leax NEXTCOL,x
         puls a
         jmp lamps
