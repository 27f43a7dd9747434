; Listet die Quelltexte eines Ordners mit ihrer Groesse auf.

XIncludeFile "Zeichenketten.pbi"

Define ordner.s = GetCurrentDirectory()

If ExamineDirectory(0, ordner, "*.pb*")
  While NextDirectoryEntry(0)
    If DirectoryEntryType(0) = #PB_DirectoryEntry_File
      Debug LSet(DirectoryEntryName(0), 30) + RSet(Str(DirectoryEntrySize(0)), 8) + " Bytes"
    EndIf
  Wend
  FinishDirectory(0)
EndIf
Debug Wiederholen("-", 38)
