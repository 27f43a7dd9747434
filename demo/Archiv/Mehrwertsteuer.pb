; Mehrwertsteuer berechnen – gespeichert in Windows-1252.
; Beträge in Euro (€), Sätze in Prozent.

EnableExplicit

#Steuersatz_Normal = 19
#Steuersatz_Ermaessigt = 7

Procedure.d Brutto(netto.d, satz.i)
  ProcedureReturn netto * (100 + satz) / 100
EndProcedure

Define netto.d = 84.03
Debug "Nettobetrag: " + StrD(netto, 2) + " €"
Debug "Brutto (19 %): " + StrD(Brutto(netto, #Steuersatz_Normal), 2) + " €"
Debug "Brutto (7 %, ermäßigt): " + StrD(Brutto(netto, #Steuersatz_Ermaessigt), 2) + " €"
; Für Bücher und Lebensmittel gilt der ermäßigte Satz.
