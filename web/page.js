// The page's controls on window.quorvel: parse, draw, hover, import and downloads.
(function () {
  "use strict";
  const $ = (id) => document.getElementById(id);
  const EXAMPLE = ">geneA\njoin(12..80,200..311,400..452)\n>geneB\ncomplement(join(1000..1100,1300..1420))\n>geneC\n500..860\n";
  let annotation = null; // the dropped annotation file's bytes, until imported
  const urls = [];

  function showMessages(messages, extra = []) {
    const list = $("messages");
    list.replaceChildren();
    for (const m of [...messages, ...extra]) {
      const item = document.createElement("li");
      if (m.info) item.className = "info";
      // The parser's own messages name their line already ("... in Ln 4 At ...").
      item.textContent = !m.line || m.text.includes(`Ln ${m.line}`) ? m.text : `Ln ${m.line}: ${m.text}`;
      if (m.line) {
        item.dataset.line = m.line;
        item.tabIndex = 0;
        item.title = "Select this line";
        item.addEventListener("click", () => selectLine(m.line));
      }
      list.append(item);
    }
  }

  function selectLine(line) {
    const area = $("records");
    const lines = area.value.split("\n");
    let start = 0;
    for (let i = 0; i < line - 1 && i < lines.length; ++i) start += lines[i].length + 1;
    area.focus();
    area.setSelectionRange(start, start + (lines[line - 1] || "").length);
  }

  function offer(link, text, type) {
    while (urls.length > 4) URL.revokeObjectURL(urls.shift());
    const url = URL.createObjectURL(new Blob([text], { type }));
    urls.push(url);
    link.href = url;
    link.hidden = false;
  }

  function draw() {
    const text = $("records").value;
    const options = {
      zoom: Number($("zoom").value) || 100,
      legend: $("legend").checked,
      strand: $("strand").checked,
      fitNames: $("fit-names").checked,
      exonColor: $("exon-color").value,
      intronColor: $("intron-color").value,
      phaseDigits: $("phase-digits").checked,
    };
    const drawn = quorvel.svg(text, options);
    showMessages(drawn.messages);
    $("diagram").innerHTML = drawn.svg || "";
    $("download-svg").hidden = !drawn.svg;
    $("download-summary").hidden = true;
    if (drawn.svg) {
      offer($("download-svg"), drawn.svg, "image/svg+xml");
      const summary = quorvel.summary(text);
      if (summary.summary) offer($("download-summary"), summary.summary, "text/plain");
    }
    $("status").textContent = drawn.stopped ? drawn.error : drawn.svg ? "Ready" : "No genes to draw";
  }

  function hover(event) {
    const svg = $("diagram").querySelector("svg");
    const tip = $("tip");
    if (!svg) return;
    const box = svg.getBoundingClientRect();
    const hit = quorvel.hover(event.clientX - box.left, event.clientY - box.top);
    if (hit.status) {
      tip.textContent = hit.tip;
      tip.style.left = `${event.pageX + 5}px`;
      tip.style.top = `${event.pageY + 25}px`;
      tip.hidden = false;
      $("status").textContent = hit.status;
    } else {
      tip.hidden = true;
      $("status").textContent = "Ready";
    }
  }

  function looksLikeRecords(text) {
    return /^\s*>/.test(text);
  }

  async function open(file) {
    const text = await quorvel.textOf(file);
    if (looksLikeRecords(text)) {
      annotation = null;
      $("import").hidden = true;
      $("records").value = text;
      draw();
      return;
    }
    annotation = text;
    $("import-name").textContent = file.name || "";
    $("import").hidden = false;
    $("status").textContent = "Pick the genes, then Import";
  }

  async function doImport() {
    if (annotation === null) return;
    const transcripts = document.querySelector('input[name="transcripts"]:checked').value;
    const imported = await quorvel.importAnnotation(annotation, { genes: $("genes").value, transcripts });
    if (imported.error) {
      showMessages([{ line: 0, text: imported.error }]);
      return;
    }
    $("records").value = imported.records;
    $("import").hidden = true;
    draw();
    showMessages(quorvel.parse(imported.records).messages, [
      ...imported.report.map((r) => ({ line: 0, text: r.text })),
      { line: 0, text: imported.closing, info: true },
    ]);
  }

  quorvel.ready.then(() => {
    $("loading").hidden = true;
    $("parse").addEventListener("click", draw);
    $("example").addEventListener("click", () => {
      $("records").value = EXAMPLE;
      draw();
    });
    for (const id of ["zoom", "legend", "strand", "fit-names", "exon-color", "intron-color", "phase-digits"]) $(id).addEventListener("change", draw);
    $("file").addEventListener("change", (e) => e.target.files[0] && open(e.target.files[0]));
    $("do-import").addEventListener("click", doImport);
    $("diagram").addEventListener("mousemove", hover);
    $("diagram").addEventListener("mouseleave", () => ($("tip").hidden = true));
    document.addEventListener("dragover", (e) => e.preventDefault());
    document.addEventListener("drop", (e) => {
      e.preventDefault();
      if (e.dataTransfer.files[0]) open(e.dataTransfer.files[0]);
    });
    document.addEventListener("keydown", (e) => {
      if ((e.ctrlKey || e.metaKey) && (e.key === "r" || e.key === "Enter")) {
        e.preventDefault();
        draw();
      }
    });
  });
})();
