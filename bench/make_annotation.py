#!/usr/bin/env python3
"""Writes a made-up genome annotation shaped like the big public ones, for the import
benchmarks: GFF3 in the layout of a RefSeq genome file (region rows; gene > mRNA > exon,
CDS rows with their long attribute columns; non-coding genes; cDNA_match alignment rows) or
GTF in the layout of an Ensembl file (gene, transcript, exon, CDS, start/stop_codon rows).

    make_annotation.py gff3|gtf OUT MEGABYTES [GENE_LIST_OUT [COUNT]]

Stops once OUT has reached MEGABYTES; GENE_LIST_OUT gets COUNT (default 50) gene names
picked evenly over the file, in shuffled order. The same arguments give the same file.
"""
import random
import sys


def gene_blocks(rng, kind):
    chrom_no = 0
    gene_no = 0
    while True:
        chrom_no += 1
        chrom = "NC_%06d.%d" % (chrom_no, rng.randint(10, 12))
        pos = 10000
        if kind == "gff3":
            yield None, "%s\tRefSeq\tregion\t1\t250000000\t.\t+\t.\tID=%s:1..250000000;Dbxref=taxon:9606;Name=%d;chromosome=%d;gbkey=Src;genome=chromosome;mol_type=genomic DNA\n" % (chrom, chrom, chrom_no, chrom_no, )
        for _ in range(2500):
            gene_no += 1
            name = "GENE%d" % gene_no
            coding = rng.random() < 0.7
            pos += rng.randint(2000, 60000)
            strand = "+" if rng.random() < 0.5 else "-"
            exons = []
            p = pos
            for _ in range(rng.randint(2, 18) if coding else rng.randint(1, 5)):
                length = rng.randint(60, 400)
                exons.append((p, p + length - 1))
                p += length + rng.randint(200, 8000)
            end = exons[-1][1]
            transcripts = []
            for t in range(rng.randint(1, 4)):
                # Isoforms skip an inner exon now and then.
                ex = [e for i, e in enumerate(exons)
                      if i in (0, len(exons) - 1) or rng.random() > 0.15]
                transcripts.append(("NM_%06d.%d" % (gene_no * 4 + t, rng.randint(1, 5)), ex))
            if kind == "gff3":
                yield name, gff3_gene(rng, chrom, name, gene_no, strand, pos, end, coding, transcripts)
            else:
                yield name, gtf_gene(rng, chrom, name, gene_no, strand, pos, end, coding, transcripts)
            pos = end


def cds_of(ex, strand):
    # CDS from the middle of the first exon to the middle of the last.
    out = []
    for i, (a, b) in enumerate(ex):
        if i == 0:
            a = (a + b) // 2
        if i == len(ex) - 1:
            b = (a + b) // 2 if len(ex) > 1 else b
        out.append((a, b))
    return out


def gff3_gene(rng, chrom, name, no, strand, start, end, coding, transcripts):
    rows = []
    gid = "gene-" + name
    biotype = "protein_coding" if coding else "lncRNA"
    rows.append("%s\tBestRefSeq\tgene\t%d\t%d\t.\t%s\t.\tID=%s;Dbxref=GeneID:%d,HGNC:HGNC:%d,MIM:%d;Name=%s;description=made-up protein %d;gbkey=Gene;gene=%s;gene_biotype=%s;gene_synonym=%sA,%sB\n"
                % (chrom, start, end, strand, gid, no, no + 5, no + 100000, name, no, name, biotype, name, name))
    for t, (tid, ex) in enumerate(transcripts):
        rid = "rna-" + tid
        rtype = "mRNA" if coding else "lnc_RNA"
        rows.append("%s\tBestRefSeq\t%s\t%d\t%d\t.\t%s\t.\tID=%s;Parent=%s;Dbxref=GeneID:%d,GenBank:%s,HGNC:HGNC:%d;Name=%s;gbkey=mRNA;gene=%s;product=made-up protein %d, transcript variant;tag=RefSeq Select;transcript_id=%s\n"
                    % (chrom, rtype, ex[0][0], ex[-1][1], strand, rid, gid, no, tid, no + 5, tid, name, no, tid))
        order = ex if strand == "+" else list(reversed(ex))
        for i, (a, b) in enumerate(order):
            rows.append("%s\tBestRefSeq\texon\t%d\t%d\t.\t%s\t.\tID=exon-%s-%d;Parent=%s;Dbxref=GeneID:%d,GenBank:%s,HGNC:HGNC:%d;gbkey=mRNA;gene=%s;product=made-up protein %d, transcript variant;tag=RefSeq Select;transcript_id=%s\n"
                        % (chrom, a, b, strand, tid, i + 1, rid, no, tid, no + 5, name, no, tid))
        if coding:
            pid = "NP_%06d.%d" % (no * 4 + t, 1)
            done = 0
            pieces = cds_of(ex, strand)
            for a, b in (pieces if strand == "+" else reversed(pieces)):
                phase = (3 - done % 3) % 3
                rows.append("%s\tBestRefSeq\tCDS\t%d\t%d\t.\t%s\t%d\tID=cds-%s;Parent=%s;Dbxref=CCDS:CCDS%d.1,GeneID:%d,GenBank:%s,HGNC:HGNC:%d;Name=%s;gbkey=CDS;gene=%s;product=made-up protein %d;protein_id=%s;tag=RefSeq Select\n"
                            % (chrom, a, b, strand, phase, pid, rid, no, no, pid, no + 5, pid, name, no, pid))
                done += b - a + 1
    if rng.random() < 0.3:
        rows.append("%s\tRefSeq\tcDNA_match\t%d\t%d\t100\t%s\t.\tID=aln%d;Target=NM_%06d.1 1 %d +;gap_count=0;identity=1;num_ident=%d;pct_coverage=100;pct_identity_gap=100\n"
                    % (chrom, start, end, strand, no, no, end - start + 1, end - start + 1))
    return "".join(rows)


def gtf_gene(rng, chrom, name, no, strand, start, end, coding, transcripts):
    rows = []
    gid = "ENSG%011d" % no
    biotype = "protein_coding" if coding else "lncRNA"
    common = 'gene_id "%s"; gene_version "5"; gene_name "%s"; gene_source "ensembl_havana"; gene_biotype "%s";' % (gid, name, biotype)
    rows.append("%s\tensembl_havana\tgene\t%d\t%d\t.\t%s\t.\t%s\n" % (chrom, start, end, strand, common))
    for t, (tid, ex) in enumerate(transcripts):
        enst = "ENST%011d" % (no * 4 + t)
        tattr = 'gene_id "%s"; gene_version "5"; transcript_id "%s"; transcript_version "1"; gene_name "%s"; gene_source "ensembl_havana"; gene_biotype "%s"; transcript_name "%s-20%d"; transcript_source "ensembl_havana"; transcript_biotype "%s"; tag "basic"; transcript_support_level "1";' % (gid, enst, name, biotype, name, t, biotype)
        rows.append("%s\tensembl_havana\ttranscript\t%d\t%d\t.\t%s\t.\t%s\n" % (chrom, ex[0][0], ex[-1][1], strand, tattr))
        order = ex if strand == "+" else list(reversed(ex))
        for i, (a, b) in enumerate(order):
            rows.append('%s\tensembl_havana\texon\t%d\t%d\t.\t%s\t.\t%s exon_number "%d"; exon_id "ENSE%011d"; exon_version "1";\n' % (chrom, a, b, strand, tattr, i + 1, no * 40 + i))
        if coding:
            pieces = cds_of(ex, strand)
            for i, (a, b) in enumerate(pieces if strand == "+" else reversed(pieces)):
                rows.append('%s\tensembl_havana\tCDS\t%d\t%d\t.\t%s\t0\t%s exon_number "%d"; protein_id "ENSP%011d"; protein_version "1";\n' % (chrom, a, b, strand, tattr, i + 1, no * 4 + t))
    return "".join(rows)


def main():
    kind, out, megabytes = sys.argv[1], sys.argv[2], float(sys.argv[3])
    list_out = sys.argv[4] if len(sys.argv) > 4 else None
    count = int(sys.argv[5]) if len(sys.argv) > 5 else 50
    rng = random.Random(11)
    limit = int(megabytes * 1e6)
    names = []
    written = 0
    with open(out, "w") as f:
        if kind == "gff3":
            f.write("##gff-version 3\n#!gff-spec-version 1.21\n#!processor NCBI annotwriter\n")
        else:
            f.write("#!genome-build made-up\n#!genome-version 1\n")
        for name, block in gene_blocks(rng, kind):
            f.write(block)
            written += len(block)
            if name is not None:
                names.append(name)
            if written >= limit:
                break
    if list_out:
        step = max(1, len(names) // count)
        picked = names[step // 2::step][:count]
        rng.shuffle(picked)
        with open(list_out, "w") as f:
            f.write("# %d genes picked over the file\n" % len(picked))
            f.write("\n".join(picked) + "\n")


if __name__ == "__main__":
    main()
