; The game: the hero on a scrolling stage, foes walking in from both sides.
; A kick that lands beats a foe and scores 100; a foe that reaches the hero
; costs a life; with no lives left the game ends.

GROUND   equ 192         ; the hero's top row when standing
JUMPLEN  equ 32          ; frames of a jump
REACH    equ 26          ; how far in front a kick lands, in pixels

gm_start lda #MODE_GAME
         sta mode
         ; The score is 0 before the bytes say that a game runs.
         clr SCORE
         clr SCORE+1
         clr SCORE+2
         clr foes
         ldx #lives_table
         lda boot_d2
         anda #3
         lda a,x
         sta lives
         lda #1
         sta PLAYERS
         lda #2
         sta GAMEMODE
         clr camx
         lda #HERO_X
         sta hx
         clr hface
         clr hkick
         clr hjump
         clr hhit
         clr sparkt
         lda #60
         sta hinv
         sta spawnt
         lda frame+1
         ora #1
         sta seed
         ldx #foetab
         ldb #NFOES*FOESIZE
.clear   clr ,x+
         decb
         bne .clear
         ldb #1
         jsr hidefrom
         lda #$FF
         sta SCROLL
         jmp stage

gm_frame lda hinv
         beq .kick
         dec hinv
.kick    lda hkick
         beq .jump
         dec hkick
.jump    lda hjump
         beq .walk
         inca
         cmpa #JUMPLEN
         blo .air
         clra
.air     sta hjump
         ; The stick walks, except during a kick.
.walk    lda hkick
         bne .act
         lda in_p1
         bita #B_LEFT
         bne .wright
         ldb #S_MIRROR
         stb hface
         dec hx
         inc hstep
.wright  bita #B_RIGHT
         bne .act
         clr hface
         inc hx
         inc hstep
.act     lda new_p1
         bita #B_FIRE1
         beq .leap
         ldb hkick
         bne .leap
         ldb #16
         stb hkick
         clr hhit
         ldb #10
         stb fx1
.leap    bita #B_FIRE2
         beq .camera
         ldb hjump
         bne .camera
         ldb #1
         stb hjump
         ldb #24
         stb fx2
         ldb #200
         stb fx2per
         ; The camera keeps the hero between x 80 and 128 of the picture;
         ; the stage scrolls with it and repeats every 256 pixels.
.camera  lda hx
         suba camx
         cmpa #128
         bls .near
         lda hx
         suba #128
         sta camx
         bra .scroll
.near    cmpa #80
         bhs .scroll
         lda hx
         suba #80
         sta camx
.scroll  lda camx
         coma
         sta SCROLL

         jsr spawn
         ldy #foetab
         ldu #SPR0+4
.foes    jsr foe
         leay FOESIZE,y
         cmpy #foetab+NFOES*FOESIZE
         bne .foes

         ; The hero, blinking while unharmed after a hit.
         lda hx
         suba camx
         sta sp_px
         ldx #jumptab
         ldb hjump
         lda #GROUND
         suba b,x
         sta sp_py
         lda hface
         ora #sgrp_hero
         sta sp_attr
         ldb #spr_hero_jump
         lda hjump
         bne .pose
         ldb #spr_hero_kick
         lda hkick
         bne .pose
         ldb #spr_hero
         lda in_p1
         coma
         bita #B_LEFT|B_RIGHT
         beq .pose
         lda hstep
         anda #8
         beq .pose
         ldb #spr_hero_walk
.pose    stb sp_code
         ldu #SPR0
         lda hinv
         anda #4
         beq .show
         clr 1,u
         leau 2,u
         bra .spark
.show    jsr setspr
.spark   lda sparkt
         beq .nospark
         dec sparkt
         lda #sgrp_spark
         sta sp_attr
         lda sparkx
         suba camx
         sta sp_px
         lda #GROUND
         sta sp_py
         lda #spr_spark
         sta sp_code
         jsr setspr
         bra .end
.nospark clr 1,u
.end     lda lives
         bne .done
         jmp gm_end
.done    rts

jumptab  fcb 0,5,10,14,18,22,26,29,32,34,36,38,40,41,42,42
         fcb 42,42,42,41,40,38,36,34,32,29,26,22,18,14,10,5

; A new foe now and then, in a free slot, just off the picture: walking
; left it comes in from the right, walking right from the left.
spawn    dec spawnt
         bne .done
         lda every
         sta spawnt
         ldy #foetab
.find    lda F_STATE,y
         beq .free
         leay FOESIZE,y
         cmpy #foetab+NFOES*FOESIZE
         bne .find
.done    rts
.free    lda #1
         sta F_STATE,y
         lda camx
         adda #231
         sta F_X,y
         clr F_FRAC,y
         clr F_Y,y
         bsr random
         ldb #1
         bita #1
         beq .dir
         ldb #-1
.dir     stb F_DIR,y
         anda #6
         lsra
         ldx #foe_groups
         lda a,x
         sta F_ATTR,y
         rts
foe_groups fcb sgrp_foe_green,sgrp_foe_violet,sgrp_foe_red,sgrp_foe_green

; A = the next of 255 pseudo-random bytes.
random   lda seed
         lsla
         bcc .keep
         eora #$1D
.keep    sta seed
         rts

; Moves and draws the foe in slot Y as the sprite entry at U; U moves on.
foe      lda F_STATE,y
         bne .live
.gone    clr F_STATE,y
         clr 1,u
         leau 2,u
         rts
.live    cmpa #2
         lbeq .beaten
         lda F_FRAC,y
         adda speed
         sta F_FRAC,y
         bcc .moved
         lda F_X,y
         adda F_DIR,y
         sta F_X,y
         ; Once it has been on the picture, walking off it is the end of it.
.moved   lda F_X,y
         suba camx
         cmpa #200
         bhi .offside
         cmpa #8
         blo .offside
         ldb #1
         stb F_Y,y
         bra .meet
.offside cmpa #224
         blo .meet
         cmpa #238
         bhi .meet
         ldb F_Y,y
         bne .gone
.meet    lda F_X,y
         suba hx
         sta tmp
         ; A kick lands in its first frames on a foe in front of the hero,
         ; one foe a kick.
         ldb hkick
         cmpb #6
         blo .touch
         ldb hhit
         bne .touch
         ldb hface
         bne .facesl
         cmpa #6
         blt .touch
         cmpa #REACH
         bgt .touch
         bra .beat
.facesl  cmpa #-REACH
         blt .touch
         cmpa #-6
         bgt .touch
.beat    bsr beat
         bra .draw
.touch   lda tmp
         bpl .dist
         nega
.dist    cmpa #10
         bhs .draw
         ldb hinv
         bne .draw
         ldx #jumptab
         ldb hjump
         lda b,x
         cmpa #12
         bhs .draw
         bsr hurt
         bra .gone
.draw    lda F_ATTR,y
         ldb F_DIR,y
         bpl .facing
         ora #S_MIRROR
.facing  sta sp_attr
         lda F_X,y
         suba camx
         sta sp_px
         lda #GROUND
         sta sp_py
         lda #spr_foe
         ldb frame+1
         andb #16
         beq .step
         lda #spr_foe_walk
.step    sta sp_code
         jmp setspr
         ; Beaten, it falls upside down through the ground.
.beaten  lda F_Y,y
         adda #2
         sta F_Y,y
         cmpa #48
         lbhs .gone
         adda #GROUND
         sta sp_py
         lda F_ATTR,y
         ora #S_UPSIDE
         sta sp_attr
         lda F_X,y
         suba camx
         sta sp_px
         lda #spr_foe
         sta sp_code
         jmp setspr

; The kick landed on the foe in slot Y: 100 points, in packed decimal.
beat     lda #2
         sta F_STATE,y
         clr F_Y,y
         lda #1
         sta hhit
         lda SCORE+1
         adda #1
         daa
         sta SCORE+1
         lda SCORE
         adca #0
         daa
         sta SCORE
         lda foes
         adda #1
         daa
         sta foes
         lda F_X,y
         sta sparkx
         lda #8
         sta sparkt
         lda #24
         sta fx3
         clr fx3on
         ldd #60
         std fx3per
         rts

; A foe reached the hero: a life lost, and a moment without harm.
hurt     lda #120
         sta hinv
         lda #40
         sta fx3
         clr fx3on
         ldd #700
         std fx3per
         dec lives
         rts

; The game is over: the bytes say so at once, the high score is kept and a
; banner shows for three seconds before the test page returns.
gm_end   clr GAMEMODE
         clr PLAYERS
         ldx #SCORE
         ldu #hiscore
         lda ,x
         cmpa ,u
         bhi .best
         blo .keep
         lda 1,x
         cmpa 1,u
         bhi .best
         blo .keep
         lda 2,x
         cmpa 2,u
         bls .keep
.best    ldd ,x
         std ,u
         lda 2,x
         sta 2,u
.keep    lda #MODE_OVER
         sta mode
         lda #180
         sta overt
         clrb
         jsr hidefrom
         clr camx
         lda #$FF
         sta SCROLL
         ldu #over_text
         jmp texts
over_text
         fcb 9,14,grp_alarm
         fcc " GAME OVER ",0
         fcb $FF

gm_over  dec overt
         bne .wait
         jmp tp_enter
.wait    rts

; The stage, line by line: the tile line and the 16-tile pattern that
; repeats along it. Seen upright, a pattern runs right to left.
stage    ldy #stagemap
.line    lda ,y+
         cmpa #$FF
         beq .done
         ldx #VIDRAM
         leax a,x
         ldu ,y++
         clrb
.cell    pshs b
         andb #15
         lda b,u
         sta ,x
         lda #grp_stage
         sta ATTR,x
         leax 32,x
         puls b
         incb
         cmpb #32
         bne .cell
         bra .line
.done    rts

SKY      equ ' '
stagemap fcb 4
         fdb sky
         fcb 5
         fdb sky
         fcb 6
         fdb clouds1
         fcb 7
         fdb sky
         fcb 8
         fdb sky
         fcb 9
         fdb clouds2
         fcb 10
         fdb sky
         fcb 11
         fdb sky
         fcb 12
         fdb sky
         fcb 13
         fdb sky
         fcb 14
         fdb sky
         fcb 15
         fdb sky
         fcb 16
         fdb sky
         fcb 17
         fdb sky
         fcb 18
         fdb sky
         fcb 19
         fdb sky
         fcb 20
         fdb peaks1
         fcb 21
         fdb peaks2
         fcb 22
         fdb peaks3
         fcb 23
         fdb hills
         fcb 24
         fdb hills
         fcb 25
         fdb hills
         fcb 26
         fdb grass
         fcb 27
         fdb earth
         fcb 28
         fdb earth
         fcb 29
         fdb earth
         fcb 30
         fdb earth
         fcb 31
         fdb earth
         fcb $FF

sky      fill SKY,16
clouds1  fcb SKY,SKY,SKY,SKY,SKY,SKY,SKY,SKY,SKY,SKY
         fcb tile_cloud_r,tile_cloud_m,tile_cloud_l,SKY,SKY,SKY
clouds2  fcb SKY,SKY,tile_cloud_r,tile_cloud_m,tile_cloud_m,tile_cloud_l,SKY,SKY
         fcb SKY,SKY,SKY,SKY,SKY,SKY,SKY,SKY
peaks1   fcb SKY,SKY,SKY,SKY,tile_hill_down,tile_hill_up,SKY,SKY
         fcb SKY,SKY,SKY,SKY,tile_hill_down,tile_hill_up,SKY,SKY
peaks2   fcb SKY,SKY,SKY,tile_hill_down,tile_hill,tile_hill,tile_hill_up,SKY
         fcb SKY,SKY,SKY,tile_hill_down,tile_hill,tile_hill,tile_hill_up,SKY
peaks3   fcb SKY,SKY,tile_hill_down,tile_hill,tile_hill,tile_hill,tile_hill,tile_hill_up
         fcb SKY,SKY,tile_hill_down,tile_hill,tile_hill,tile_hill,tile_hill,tile_hill_up
hills    fill tile_hill,16
grass    fill tile_grass,16
earth    fill tile_earth,16
