; Work RAM. The direct page is $28, so these are reached in one byte.

         org $2830
frame    rmb 2       ; frames since reset
vblank   rmb 1       ; set by each IRQ, cleared by the main loop
nmis     rmb 2       ; NMIs since reset
nmif     rmb 1       ; NMIs since the last IRQ
nmilast  rmb 1       ; NMIs between the last two IRQs
irqline  rmb 1       ; the scan line at which the IRQ handler ran

in_sys   rmb 1       ; the ports as read this frame
in_p1    rmb 1
in_p2    rmb 1
in_d1    rmb 1
in_d2    rmb 1
in_d3    rmb 1
old_sys  rmb 1       ; and as read the frame before
old_p1   rmb 1
new_sys  rmb 1       ; bits newly pressed this frame, as 1s
new_p1   rmb 1

boot_d1  rmb 1       ; the switches as they were at reset
boot_d2  rmb 1
boot_d3  rmb 1
need     rmb 1       ; coins per credit (0: free play)
gives    rmb 1       ; credits per coin or coins
coins    rmb 1       ; coins towards the next credit
credits  rmb 1
mode     rmb 1       ; MODE_TEST, MODE_GAME or MODE_OVER
bank     rmb 1       ; palette bank
lampgrp  rmb 1       ; colour group of the lamps being drawn
tmp      rmb 4

hx       rmb 1       ; hero: screen x on the test page, world x in a game
hy       rmb 1       ; screen y on the test page
hface    rmb 1       ; 0 facing right, S_MIRROR facing left
hkick    rmb 1       ; frames left of a kick
hhit     rmb 1       ; the kick has landed
hjump    rmb 1       ; frames into a jump, 0 on the ground
hinv     rmb 1       ; frames left unharmed
hstep    rmb 1       ; walking animation
camx     rmb 1       ; world x at the picture's left edge
tpscroll rmb 1       ; the test page's scroll, moved while SERVICE is held
spawnt   rmb 1       ; frames to the next foe
speed    rmb 1       ; foe speed, 1/256 pixels per frame
every    rmb 1       ; frames between foes
lives    rmb 1
foes     rmb 1       ; foes beaten this game, packed decimal
hiscore  rmb 3
overt    rmb 1       ; frames left of the game over
sparkt   rmb 1       ; frames left of a kick's flash
sparkx   rmb 1
seed     rmb 1       ; pseudo-random state

tunep    rmb 2       ; next step of the tune, 0 when none
tunet    rmb 1       ; frames left of the present note
musatt   rmb 1       ; the tune's attenuation, rising as a note fades
fx1      rmb 1       ; frames left of the fire 1 sound (tone on chip 0, noise on chip 1)
fx2      rmb 1       ; frames left of the fire 2 sound (tone on chip 1, noise on chip 0)
fx2per   rmb 1       ; its sweeping tone period
fx3      rmb 1       ; frames left of an event sound (tone 2 of both chips)
fx3per   rmb 2       ; its tone period
fx1on    rmb 1       ; the sounds are set up on the chips
fx2on    rmb 1
fx3on    rmb 1       ; cleared by a new event sound, so that it starts afresh

sp_attr  rmb 1       ; parameters of setspr
sp_px    rmb 1
sp_py    rmb 1
sp_code  rmb 1

F_STATE  equ 0       ; foe slots: 0 free, 1 walking, 2 beaten
F_X      equ 1       ; world x
F_DIR    equ 2       ; 1 walking right, -1 left
F_FRAC   equ 3       ; sub-pixel position
F_ATTR   equ 4       ; sprite attribute
F_Y      equ 5       ; beaten: how far it has fallen; walking: 1 once seen
FOESIZE  equ 6
NFOES    equ 4
foetab   rmb NFOES*FOESIZE
         assert * <= $2900, "the work RAM outgrew the direct page"

MODE_TEST equ 0
MODE_GAME equ 1
MODE_OVER equ 2
