module example.com/quarr

go 1.19
