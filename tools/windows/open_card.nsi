; open-card.exe, the Start-menu entry "Handicap a card with pacecard": it asks for a DRF file
; (starting in the current folder, which the entry sets to the card folder) and starts the
; pacecard.exe beside it on the card, in a console of its own, as a double-click on the card
; would. No window of its own; nothing done when the choice is cancelled.
;   makensis -DICON=<handicap.ico> -DOUTFILE=<open-card.exe> open_card.nsi
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SilentInstall silent
Name "Handicap a card with pacecard"
OutFile "${OUTFILE}"
Icon "${ICON}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "handicap"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "Asks for a DRF card and handicaps it with pacecard"
VIAddVersionKey CompanyName "the handicap authors"
VIAddVersionKey LegalCopyright "Copyright 2026 the handicap authors (MIT license)"

Section
  InitPluginsDir
  nsDialogs::SelectFileDialog open "" "DRF cards (*.DRF)|*.DRF|All files (*.*)|*.*"
  Pop $0
  StrCmp $0 "" done
  Exec '"$EXEDIR\pacecard.exe" "$0"'
done:
SectionEnd
