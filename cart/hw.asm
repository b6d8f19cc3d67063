; The board as the cartridge sees it: ports, latches, memory and the bytes
; the cabinet's statistics watch.

LATCH    equ $0000   ; write: bit 1 lets the NMI train run, bit 0 the flip latch
LINE     equ $0200   ; read: the scan line being drawn (low 8 bits)
SOUND0   equ $0300   ; write: the first SN76489, ticked at 96 kHz
SOUND1   equ $0400   ; write: the second SN76489, ticked at 192 kHz
DSW2     equ $0500
DSW3     equ $0600
SYSTEM   equ $0700
PLAYER1  equ $0701
PLAYER2  equ $0702
DSW1     equ $0703
PALBANK  equ $1800   ; write: palette bank 0-7
SCROLL   equ $2000   ; write: scroll of tile lines 4-31; $FF lines them up with the status strip
SPR0     equ $2800   ; attribute and Y of each sprite entry, then work RAM
SPR1     equ $3000   ; X and code of each sprite entry, then work RAM and the stack
COLRAM   equ $3800   ; tile attributes: bits 0-3 colour group, 5 row flip, 6 code bit 8
VIDRAM   equ $3C00   ; tile codes
STACK    equ $3400

; Input bits; a 0 bit is a pressed control or a switch that is ON.
B_COIN   equ $01     ; SYSTEM
B_SERV   equ $02
B_START1 equ $08
B_START2 equ $10
B_LEFT   equ $01     ; PLAYER1 and PLAYER2
B_RIGHT  equ $02
B_UP     equ $04
B_DOWN   equ $08
B_FIRE1  equ $10     ; kick
B_FIRE2  equ $20     ; jump

; Sprite attribute bits besides the colour group.
S_MIRROR equ $80     ; seen upright: mirrored left to right
S_UPSIDE equ $40     ; seen upright: upside down

; Watched by the cabinet's statistics while a game runs.
GAMEMODE equ $2A02   ; 2 during a game
PLAYERS  equ $2A1E   ; 1 during a game
SCORE    equ $2A82   ; packed decimal, three bytes, highest first

; The picture, upright: 28 columns (0-27) and 32 lines (0-31) of tiles.
; Lines 0-3 are the status strip, which never scrolls. The cell at column
; c, line l is video RAM $3C00 + 32 * (29 - c) + l; its attribute is $400
; below it.
ATTR     equ -$400
NEXTCOL  equ -32
