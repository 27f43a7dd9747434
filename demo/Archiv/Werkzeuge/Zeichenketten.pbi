; Hilfsprozeduren fuer Zeichenketten; einbinden mit XIncludeFile.

Procedure.s Wiederholen(text.s, anzahl.i)
  Protected ergebnis.s, i.i
  For i = 1 To anzahl
    ergebnis + text
  Next
  ProcedureReturn ergebnis
EndProcedure

Procedure.s Umdrehen(text.s)
  ProcedureReturn ReverseString(text)
EndProcedure

Procedure.i WoerterZaehlen(text.s)
  text = Trim(text)
  If text = ""
    ProcedureReturn 0
  EndIf
  ProcedureReturn CountString(text, " ") + 1
EndProcedure
