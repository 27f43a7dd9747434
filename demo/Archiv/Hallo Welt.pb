; Hallo Welt - das kleinste Programm im Archiv.
; Zeigt eine Nachricht und endet.

MessageRequester("Quelltruhe", "Hallo Welt!", #PB_MessageRequester_Ok)
End
