~Version Information
 VERS.  2.0 : CWLS LOG ASCII STANDARD
 WRAP.  NO : one line per depth step
 DLM.   SPACE : blanks
~Well Information
 STRT .FT   2450.0000 : start depth
 STOP .FT   2452.0000 : stop depth
 STEP .FT      0.5000 : step
 NULL .     -999.2500 : null value
 ELEV .FT    3210.0 : kelly bushing
 WELL .     W-2 : well
~Curve Information
 DEPT .F   : 1 DEPTH
 GR   .GAPI : 2 GAMMA RAY
~Other
Digitized from prints. Checked: 1990.
~A  DEPTH     GR
   2450.0000    141.5339
   2450.5000   -999.2500
   2451.0000    140.9233
   2451.5000    138.8432
   2452.0000    137.0001
