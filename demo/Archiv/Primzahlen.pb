; Primzahlen bis zu einer Obergrenze – das Sieb des Eratosthenes.
; Gespeichert als UTF-8 mit Byte-Order-Mark; gibt alles im Debug-Fenster aus.

EnableExplicit

#Obergrenze = 200

; Streicht jedes Vielfache einer noch nicht gestrichenen Zahl.
Procedure SiebAnlegen(Array gestrichen.a(1), grenze.i)
  Protected zahl.i, vielfaches.i
  For zahl = 2 To Int(Sqr(grenze))
    If gestrichen(zahl) = #False
      vielfaches = zahl * zahl
      While vielfaches <= grenze
        gestrichen(vielfaches) = #True
        vielfaches + zahl
      Wend
    EndIf
  Next
EndProcedure

Define zahl.i, anzahl.i
Dim gestrichen.a(#Obergrenze)
SiebAnlegen(gestrichen(), #Obergrenze)

For zahl = 2 To #Obergrenze
  If Not gestrichen(zahl)
    Debug Str(zahl)
    anzahl + 1
  EndIf
Next

Debug "Primzahlen bis " + Str(#Obergrenze) + ": " + Str(anzahl) + " Stück"
; Größer wird's nicht? Einfach #Obergrenze erhöhen – das Sieb wächst mit.
